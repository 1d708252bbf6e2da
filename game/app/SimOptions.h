#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Enums.h"

// Options of the headless battle harness (`bench/battle_sim`).
struct SimOptions {
    enum class Mode { Mission, Boss, Custom, Campaign };
    Mode mode = Mode::Mission;
    int mission = 1;  // --mission N
    int bossId = 0;   // --boss ID
    int from = 1;     // --campaign FROM..TO
    int to = 1;
    // Progress of a player about to play this campaign mission; -1: the mission itself for
    // --mission and --campaign, a new player for --boss and --custom.
    int progressMission = -1;
    int battles = 1;
    int jobs = 1;  // worker processes playing battles at once
    std::uint64_t seed = 1;
    // Game seconds after which a battle that has not ended counts as hung.
    double timeLimit = 1200.0;
    // Game seconds between two battle snapshots (0: none); for tuning the content.
    double statusPeriod = 0.0;
    bool statusUnits = false;  // the snapshots also list every live unit
    bool verbose = false;
    bool help = false;
    std::string assetsDir;
    std::string dataDir;  // empty: a fresh temporary folder, removed at the end

    // The custom battle's settings (--custom).
    struct Custom {
        Data::Difficulty difficulty = Data::Difficulty::MEDIUM;
        Data::MapLength mapLength = Data::MapLength::MEDIUM;
        Data::AISetting aiSetting = Data::AISetting::GROUPED_AGGRESSIVE;
        int trenchCount = 3;
        std::vector<int> troops;  // empty: the deck the progress gives
        bool bunkers = false;
        bool wires = false;
        int morale = 150;
        std::string background;
        std::string layout;  // the battlefield line; empty: built from the settings
    } custom;

    // Parses the arguments after the program name; on failure returns nullopt and sets `error`.
    static std::optional<SimOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
