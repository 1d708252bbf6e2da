#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/core/Event.h"
#include "engine/json/JsonValue.h"
#include "progress/MarkedTimer.h"

// The legacy progress store: one preference key per value. Only a build without the live store
// creates it. It also writes the whole progress as a cloud document and applies one back.
class LocalStore {
public:
    static inline LocalStore* instance = nullptr;

    LocalStore();
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // Reads every value, writing the defaults of missing ones, fills an empty deck and calls
    // `callback`. `data` is not used.
    void LoadUserData(const std::string& data, std::function<void()> callback);

    // Properties; each setter stores its key.
    const std::string& GetNickname() const { return nickname; }
    void SetNickname(const std::string& value);
    int GetSelectedLocation() const { return selectedLocation; }
    void SetSelectedLocation(int value);
    bool GetIsSoundEffectsOn() const { return isSoundEffectsOn; }
    void SetIsSoundEffectsOn(bool value);
    bool GetIsMusicOn() const { return isMusicOn; }
    void SetIsMusicOn(bool value);
    int GetCurrentRank() const { return currentRank; }
    // Refreshes the main menu's profile when the menu exists.
    void SetCurrentRank(int value);
    int GetXP() const { return xp; }
    // Negatives store 0; the rank follows.
    void SetXP(int value);
    // A negative count stores 0 once the key holds a value other than -1 (the loading marker).
    int GetCashCount() const { return cashCount; }
    void SetCashCount(int value);
    int GetCoinCount() const { return coinCount; }
    void SetCoinCount(int value);
    int GetFuelCount() const { return fuelCount; }
    void SetFuelCount(int value);

    // Plain keys.
    std::string GetDataString(const std::string& key, const std::string& def) const;
    int GetDataInt(const std::string& key, int def) const;
    bool GetDataBool(const std::string& key, bool def) const;
    void SetData(const std::string& key, const std::string& value);
    void SetData(const std::string& key, int value);
    void SetData(const std::string& key, bool value);
    void SetData(const std::string& key, const char* value) { SetData(key, std::string(value)); }

    // Boosters: counts under "booster_<id>", levels under "booster_level_<id>".
    void SetBoosterCount(int itemId, int count);
    void AddBoosterCount(int itemId, int count);
    int GetBoosterCount(int itemId) const;
    void UseBooster(int itemId);
    // A booster never stored: 0 is stored and 1 returned.
    int GetBoosterLevel(int itemId);
    void SetBoosterLevel(int itemId, int level);

    int GetItemLevel(int itemId);
    void SetItemLevel(int itemId, int level);

    // Wins under the `storeField` of the location record of that type.
    int GetWins(Data::LocationType locationType) const;
    void SetWins(Data::LocationType locationType, int campaign);

    // Units and deck ("troops"). Hiring also puts the unit into the deck.
    void HireTroop(int itemId, bool isTrue);
    bool IsTroopHired(int itemId) const;
    bool IsTroopUnlocked(int itemId) const;
    bool AddToDeck(int itemId);
    std::vector<int> GetDeck() const;
    bool RemoveFromDeck(int itemId);
    void InitDeck();
    void ResetAllTroopsData();
    void ResetAllBoosters();
    void ResetAllMapUnlocks();

    bool IsMapUnlocked(int mapIndex) const;
    void SetMapUnlocked(int mapIndex, bool isTrue);

    void StartFuelProduction(int elapsedTime);
    int GetFuelProductionTime();

    void UnlockBomber();
    void UnlockSpyGirl();
    void UnlockCommando();
    void UnlockMortarInfantry();
    void DonePreregister();
    bool IsLocationUnlocked(int locationId) const;
    void FinishAchievement(int id);

    void SetCurrentCampaignDefeatCount(int count);
    int GetCurrentCampaignDefeatCount() const;
    void SetSelectedLanguageIndex(int languageIndex);
    int GetSelectedLanguageIndex() const;
    bool IsTutorialPlayed(int tutorialId) const;
    void MarkTutorialAsPlayed(int tutorialId);

    // Resets the whole progress to a new player's (wins 0, fuel 20).
    void ResetLocalStore();
    // The cloud document of the whole progress.
    engine::json::Value GetUserData();
    // Applies a cloud document. It is checked whole first (kinds, ranges, every unit and booster
    // known); an invalid one changes nothing and gives false (logged). Keys of "boosters",
    // "map_unlocks" and "boss_wins" that name no configured booster, map offer or boss
    // ("boss_<id>") are skipped.
    bool SetUserData(const engine::json::Value& data);
    // Posts {"gpg_uid": id} to "/user/link_gpg" through the web API, which hears OnApiPost; the
    // reply is ignored.
    void LinkWithGooglePlayGames(const std::string& gpgUserId);
    static inline engine::Event<const std::string&, const engine::json::Value&> OnApiPost;

    // Raised after a stored change while not loading, for the cloud save.
    void OnChangedUserData();
    engine::Event<> OnUserDataChanged;

    bool isLoadingUser = false;
    bool isPillboxUnlocked = false;
    bool isSpyGirlUnlocked = false;
    bool isCommandoUnlocked = false;
    bool isMortarInfantryUnlocked = false;
    bool isBomberUnlocked = false;
    bool isPreregisterDone = false;
    std::string nickname;
    int selectedLocation = 0;
    bool isSoundEffectsOn = false;
    bool isMusicOn = false;
    int currentRank = 0;
    int xp = 0;
    int cashCount = 0;
    int coinCount = 0;
    int fuelCount = 0;
    MarkedTimer markedTimer;
    std::string defaultName;

private:
    void _SetCount(const char* key, int& field, int value, engine::Event<>& changed);
    void _StoreDeck(const std::vector<int>& deck);
    void _Changed();
};
