#pragma once

#include <string>

// The player's whole progress, saved as one compact JSON document under "BrastorKethaStoreKey".
// The field order is the document's order. The five text-table fields hold the text of a JSON
// object keyed by decimal ids (see TextTable.h).
struct StoreData {
    std::string nickname;
    bool isSoundEffectsOn = false;
    bool isMusicOn = false;
    int xp = 0;
    int cashCount = 0;
    int coinCount = 0;
    int fuelCount = 0;
    int energyCount = 0;
    int campaignWins = 0;
    int gallipoliWins = 0;
    int intenseWWWins = 0;
    std::string itemLevels;
    std::string deck;
    std::string hiredTroops;
    std::string mapUnlocks;
    int selectedLocation = 0;
    std::string tutorials;
    bool isPillboxUnlocked = false;
    bool isSpyGirlUnlocked = false;
    bool isSMGTrooperUnlocked = false;
    bool isTrenchShotgunUnlocked = false;
    bool isCommandoUnlocked = false;
    bool isMortarInfantryUnlocked = false;
    bool isBomberUnlocked = false;
    bool isPreregisterDone = false;
    bool isSandboxModeUnlocked = false;
    int boosterReinforcementCount = 0;
    int boosterArtillerySupportCount = 0;
    int boosterMedicKitCount = 0;
    int boosterTimeFillerCount = 0;
    std::string boosterLevels;
    bool instagramSubscribed = false;
    bool youtubeSubscribed = false;
    bool facebookSubscribed = false;
    bool ratedApp = false;
    // The three timed boosters' counts, kept after the fields above so that a document written
    // before they existed reads them as 0 and keeps its order.
    int boosterProduction2XCount = 0;
    int boosterShieldCount = 0;
    int boosterAttack2XCount = 0;

    // The new-player values: name "Player", sound on, the initial cash, coins and energy of the
    // resource records, three of each counted booster. Logs "_InitStoreData".
    void Init();

    bool operator==(const StoreData&) const = default;

    template <class V>
    void Fields(V& v) {
        v("nickname", nickname);
        v("isSoundEffectsOn", isSoundEffectsOn);
        v("isMusicOn", isMusicOn);
        v("xp", xp);
        v("cashCount", cashCount);
        v("coinCount", coinCount);
        v("fuelCount", fuelCount);
        v("energyCount", energyCount);
        v("campaignWins", campaignWins);
        v("gallipoliWins", gallipoliWins);
        v("intenseWWWins", intenseWWWins);
        v("itemLevels", itemLevels);
        v("deck", deck);
        v("hiredTroops", hiredTroops);
        v("mapUnlocks", mapUnlocks);
        v("selectedLocation", selectedLocation);
        v("tutorials", tutorials);
        v("isPillboxUnlocked", isPillboxUnlocked);
        v("isSpyGirlUnlocked", isSpyGirlUnlocked);
        v("isSMGTrooperUnlocked", isSMGTrooperUnlocked);
        v("isTrenchShotgunUnlocked", isTrenchShotgunUnlocked);
        v("isCommandoUnlocked", isCommandoUnlocked);
        v("isMortarInfantryUnlocked", isMortarInfantryUnlocked);
        v("isBomberUnlocked", isBomberUnlocked);
        v("isPreregisterDone", isPreregisterDone);
        v("isSandboxModeUnlocked", isSandboxModeUnlocked);
        v("boosterReinforcementCount", boosterReinforcementCount);
        v("boosterArtillerySupportCount", boosterArtillerySupportCount);
        v("boosterMedicKitCount", boosterMedicKitCount);
        v("boosterTimeFillerCount", boosterTimeFillerCount);
        v("boosterLevels", boosterLevels);
        v("instagramSubscribed", instagramSubscribed);
        v("youtubeSubscribed", youtubeSubscribed);
        v("facebookSubscribed", facebookSubscribed);
        v("ratedApp", ratedApp);
        v("boosterProduction2XCount", boosterProduction2XCount);
        v("boosterShieldCount", boosterShieldCount);
        v("boosterAttack2XCount", boosterAttack2XCount);
    }
};
