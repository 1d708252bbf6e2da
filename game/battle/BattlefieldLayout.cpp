/*
 * Turns a mission's settings or a line of text into the points of a battlefield. ChooseBuilder
 * names one of three builders: BuildFromLine reads the text that SelectLine cuts out, while the
 * two rule builders take their trench number from TrenchCount. Each builder moves a cursor x to
 * the right and adds three points per trench (edge, lowered floor, edge), recording the index of
 * the floor in trenchPoints. No state is kept here between calls; the alternation flag of the
 * count rule belongs to the caller.
 */
#include "battle/BattlefieldLayout.h"

#include <algorithm>

#include "data/ItemIds.h"
#include "data/Truncate.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace BattlefieldLayout {

using engine::Vector3;

Builder ChooseBuilder(std::string_view missionConfigData, Data::MissionType missionType) {
    if (!missionConfigData.empty()) return Builder::Line;
    return missionType == Data::MissionType::CUSTOM ? Builder::CustomRule : Builder::CountRule;
}

std::string SelectLine(std::string_view layoutText, int mission) {
    if (mission < 1 || layoutText.empty()) return {};
    int line = 1;
    std::size_t start = 0;
    while (line < mission) {
        std::size_t feed = layoutText.find('\n', start);
        if (feed == std::string_view::npos) return {};
        // A feed at the very end of the text leaves start equal to its size, which substr still
        // accepts, so that last line comes back empty instead of throwing.
        start = feed + 1;
        ++line;
    }
    std::size_t end = layoutText.find('\n', start);
    std::string_view text =
        layoutText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.size() > kMaxLineLength) {
        engine::Log::Warning("Layout line of mission " + std::to_string(mission) + " is longer than " +
                             std::to_string(kMaxLineLength) + " characters; the rest is ignored");
        text = text.substr(0, kMaxLineLength);
    }
    return std::string(text);
}

int TrenchCount(const Settings& settings) {
    const int m = settings.mission;
    int count;
    // Tested first so that the custom mission's id never falls into the numeric rules below.
    if (m == Data::Ids::CUSTOM_MISSION) {
        count = settings.customTrenchCount;
    } else if (m < 3) {
        count = 2;
    } else if (m == Data::Ids::MISSION_WITHOUT_STATIONARY) {
        count = 3;
    } else {
        // One more trench for each 20 missions, rounded up: mission 20 gives 1 + 2 = 3, mission 21
        // gives 3.05 and so 4.
        count = Data::CeilToInt(static_cast<float>(m) / 20.0f + 2.0f);
    }
    if (count < 0 || count > kMaxTrenches) {
        engine::Log::Warning("Trench count " + std::to_string(count) + " of mission " + std::to_string(m) +
                             " is outside 0 to " + std::to_string(kMaxTrenches));
        count = std::clamp(count, 0, kMaxTrenches);
    }
    return count;
}

float InBetweenTrenchDistance(const Settings& settings, int trenchIndex, int trenchCount, bool& consecutive) {
    const bool wasConsecutive = consecutive;
    // Flipped before any return, so the alternation advances even when a boss battle or a
    // difficulty rule ignores it.
    consecutive = !consecutive;
    if (settings.missionType == Data::MissionType::BOSSES) return 3.0f;
    // Wide gaps need at least four trenches. With five trenches and the flag set at first, an easy
    // campaign mission gets gaps of 8, 4.5, 8 and 4.5; on HARD the first and last of them become
    // 3.5.
    const float base = wasConsecutive && trenchCount >= 4 ? 8.0f : 4.5f;
    if (settings.missionType != Data::MissionType::CAMPAIGN) return base;
    switch (settings.missionDifficulty) {
        case Data::Difficulty::MEDIUM:
            if (trenchIndex == 1 && trenchCount >= 4) return 3.5f;
            return base;
        case Data::Difficulty::HARD:
            if (trenchIndex == 1 && trenchCount >= 4) return 3.5f;
            if (trenchIndex == trenchCount - 1) return 3.5f;
            return base;
        default:
            return base;
    }
}

Path BuildFromLine(std::string_view line, Vector3 leftClamp) {
    if (line.size() > kMaxLineLength) line = line.substr(0, kMaxLineLength);
    Path path;
    path.setsObstacles = true;
    path.setsProps = true;
    const float y = leftClamp.y;
    const float z = leftClamp.z;
    // The cursor x marks the right end of what is laid so far. With leftClamp.x at 0, the line
    // "-T" puts the start at 0.2, the trench points at 4.2, 4.5 and 4.8, the end at 6.8 and the
    // right clamp at 7.0.
    float x = leftClamp.x + 0.2f;
    path.points.push_back({x, y, z});
    bool warned = false;
    for (char c : line) {
        switch (c) {
            case '-':
                if (engine::Random::Range(0, 10) >= 8) path.props.push_back({x + 2.0f, y, z});
                x += 2.0f;
                break;
            case 'B':
                path.bunkers.push_back({x + 3.0f, y, z});
                x += 4.6f;
                break;
            case 'T':
                if (static_cast<int>(path.trenchPoints.size()) >= kMaxTrenches) {
                    if (!warned)
                        engine::Log::Warning("Layout line has more than " + std::to_string(kMaxTrenches) +
                                             " trenches; the rest are ignored");
                    warned = true;
                    // Leaves the switch only, not the loop: the surplus trench takes no width and
                    // the symbols after it are still laid.
                    break;
                }
                path.points.push_back({x + 2.0f, y, z});
                // Taken after the near edge is added and before the floor is, so the size equals
                // the floor's index.
                path.trenchPoints.push_back(static_cast<int>(path.points.size()));
                path.points.push_back({x + 2.3f, y - kTrenchDepth, z});
                path.points.push_back({x + 2.6f, y, z});
                x += 2.6f;
                break;
            case 'x':
                path.wires.push_back({x + 2.0f, y, z});
                x += 3.0f;
                break;
            default:
                // Unknown characters take up no space.
                break;
        }
    }
    x += 2.0f;
    path.points.push_back({x, y, z});
    path.rightClamp = {x + 0.2f, y, z};
    return path;
}

Path BuildByCountRule(const Settings& settings, Vector3 leftClamp, bool& consecutive) {
    const int n = TrenchCount(settings);
    // Odd missions start with the flag set, so their first gap between trenches can be the wide
    // one. The flag is set afresh here, which makes the result independent of earlier builds.
    consecutive = settings.mission % 2 != 0;
    Path path;
    const float b = leftClamp.y;
    const float z = leftClamp.z;
    float x = leftClamp.x;
    // Three points per trench plus start and end: for two trenches k runs from 0 to 7, with the
    // floors at k = 2 and 5. The end also satisfies k % 3 == 1, so it must be tested before the
    // gap rule.
    const int last = 3 * n + 1;
    for (int k = 0; k <= last; ++k) {
        float step;
        if (k == 0) {
            step = 0.2f;
        } else if (k == 1 || k == last) {
            step = 4.0f;
        } else if (k % 3 == 1) {
            step =
                InBetweenTrenchDistance(settings, static_cast<int>(path.trenchPoints.size()), n, consecutive);
        } else {
            step = 0.2f;
        }
        x += step;
        if (k % 3 == 2) {
            path.trenchPoints.push_back(static_cast<int>(path.points.size()));
            path.points.push_back({x, b - kCountRuleTrenchDepth, z});
        } else {
            path.points.push_back({x, b, z});
        }
    }
    path.rightClamp = {x + 0.2f, b, z};
    return path;
}

Path BuildByCustomRule(const Settings& settings, Vector3 leftClamp) {
    float length;
    switch (settings.mapLength) {
        case Data::MapLength::SHORT:
            length = 25.0f;
            break;
        case Data::MapLength::MEDIUM:
            length = 40.0f;
            break;
        case Data::MapLength::LONG:
            length = 60.0f;
            break;
        default:
            length = 20.0f;
            break;
    }
    Settings custom = settings;
    // Makes TrenchCount take customTrenchCount whatever mission number the caller passed.
    custom.mission = Data::Ids::CUSTOM_MISSION;
    const int n = TrenchCount(custom);
    // The length is shared among the stretches before, between and after the trenches: 40 with
    // three trenches gives 10 each. TrenchCount is never negative, so the divisor is at least 1.
    const float g = length / static_cast<float>(n + 1);
    Path path;
    path.setsObstacles = true;
    const float y = leftClamp.y;
    const float z = leftClamp.z;
    path.rightClamp = {length - 3.5f, y, z};
    // The points start from this fixed x, not from leftClamp.x; only y and z come from the clamp.
    float x = -5.0f;
    const int last = 3 * n + 1;
    for (int k = 0; k <= last; ++k) {
        x += (k == 1 || k % 3 == 1 || k == last) ? g : 0.3f;
        if (k % 3 == 2) {
            path.trenchPoints.push_back(static_cast<int>(path.points.size()));
            path.points.push_back({x, y - kTrenchDepth, z});
        } else {
            path.points.push_back({x, y, z});
        }
    }
    float p;
    switch (settings.difficulty) {
        case Data::Difficulty::MEDIUM:
            p = 0.5f;
            break;
        case Data::Difficulty::HARD:
            p = 0.8f;
            break;
        default:
            p = 0.2f;
            break;
    }
    if (settings.bunkersEnabled) {
        for (int t : path.trenchPoints) {
            // Bunkers use the first half of the gap after a trench and wires the second. With g =
            // 10 a bunker stands 2.5 to 5 right of the floor point and a wire 5 to 10. The offset
            // is drawn even when the chance test then fails.
            const float r = engine::Random::Range(2.5f, g / 2.0f);
            if (engine::Random::Value() <= p) path.bunkers.push_back(path.points[t] + Vector3{r, 0.0f, 0.0f});
        }
    }
    if (settings.wiresEnabled) {
        for (int t : path.trenchPoints) {
            const float r = engine::Random::Range(g / 2.0f, g);
            if (engine::Random::Value() <= p) path.wires.push_back(path.points[t] + Vector3{r, 0.0f, 0.0f});
        }
    }
    return path;
}

}  // namespace BattlefieldLayout
