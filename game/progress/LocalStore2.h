#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "progress/MarkedTimer.h"
#include "progress/StoreData.h"

// The live progress store: the whole progress is one StoreData document under one preference key,
// loaded at creation and written back (and saved to disk) after every change.
class LocalStore2 {
public:
    static inline LocalStore2* instance = nullptr;

    // The two extra deck slots the battle manager can unlock, one bought and one for an ad.
    struct DeckSlotUnlocks {
        bool byPurchase = false;
        bool byAds = false;
    };
    // The battle manager hands in where its slot-unlock state is read while it lives; with no
    // source, neither extra slot is open and the deck is not trimmed.
    static void SetDeckSlotSource(const void* owner, std::function<DeckSlotUnlocks()> source);
    // Forgets the source, if `owner` set it.
    static void ClearDeckSlotSource(const void* owner);

    // Publishes `instance`, loads the document (a new player when there is none), saves it once,
    // calls `callback` when given, then fills an empty deck.
    explicit LocalStore2(std::function<void()> callback = {});
    ~LocalStore2();
    LocalStore2(const LocalStore2&) = delete;
    LocalStore2& operator=(const LocalStore2&) = delete;

    // Persistence.
    // The document under `key`; a new player's when there is none. A text that cannot be read, or a
    // value that is not a text (as the preferences file wrote it), is kept under `key` + ".corrupt"
    // (and logged) before a new player starts.
    StoreData GetLocalData(const std::string& key);
    void SaveStoreData();
    void InitDeck();

    // Resources: set without bounds, save, then raise the UI facade's change event.
    void SetXPCount(int count);
    void SetCashCount(int count);
    void SetCoinCount(int count);
    void SetFuelCount(int count);
    int GetCurrentRank() const;

    // Wins: the highest mission won in a location type; another type reads 0 and changes nothing.
    int GetWins(Data::LocationType locationType) const;
    void SetWins(Data::LocationType locationType, int wins);

    // Levels: a unit without an entry gets 0 stored (and saved); a stored -1 counts as none.
    int GetItemLevel(int itemId);
    void SetItemLevel(int itemId, int level);
    int GetBoosterLevel(int itemId);
    void SetBoosterLevel(int itemId, int level);

    // The counted boosters: the packs 649, 650, 651 and 711 and the timed boosters 106, 107 and
    // 108 (which crates and the shop hand out); other ids read 0 and change nothing.
    int GetBoosterCount(int itemId) const;
    void AddBoosterCount(int itemId, int count);
    void UseBooster(int itemId);

    // Units and the deck.
    bool IsTroopUnlocked(int itemId) const;
    bool IsTroopHired(int itemId) const;
    void HireTroop(int itemId, bool isTrue);
    std::vector<int> GetDeck() const;
    bool AddToDeck(int itemId);
    bool RemoveFromDeck(int itemId);

    // Unlocks (each saves).
    void UnlockSpyGirl();
    void UnlockSMGTrooper();
    void UnlockTrenchShotgun();
    void UnlockCommando();
    void UnlockMortarInfantry();
    void UnlockBomber();
    void UnlockSandBoxMode();
    void DonePreregister();
    void SetMapUnlocked(int mapIndex, bool isTrue);
    void MarkTutorialAsPlayed(int tutorialId);
    bool IsTutorialPlayed(int tutorialId) const;
    bool IsLocationUnlocked(int locationId) const;
    // The unlock tied to a finished shop or achievement item; other ids do nothing.
    void FinishAchievement(int id);

    // Plain preference keys, outside the document.
    void SetData(const std::string& key, const std::string& value);
    void SetData(const std::string& key, int value);
    void SetData(const std::string& key, bool value);
    void SetData(const std::string& key, const char* value) { SetData(key, std::string(value)); }
    std::string GetDataString(const std::string& key, const std::string& def) const;
    int GetDataInt(const std::string& key, int def) const;
    bool GetDataBool(const std::string& key, bool def) const;
    void SetCurrentCampaignDefeatCount(int count);
    int GetCurrentCampaignDefeatCount() const;
    void SetTutorialTooltipPlayed(const std::string& id);
    bool IsTutorialTooltipPlayed(const std::string& id) const;

    // The fuel clock: the start of the current production, device local time.
    void StartFuelProduction(int elapsedTime);
    // Whole seconds since the production start. With no start stored, a start a full tank's time
    // back is stored and that time returned; a start that cannot be read restarts production now.
    int GetFuelProductionTime();

    std::string storeKey;
    std::string defaultName;
    StoreData storeData;
    MarkedTimer markedTimer;
    std::function<void()> callback;

private:
    // The deck capacity by the two extra slots: 7 to 9, 7 without a slot source.
    int _DeckCapacity() const;
    void _StoreDeck(const std::vector<int>& deck);
    int* _BoosterField(int itemId);
    void _RefreshBoosterHud() const;

    static inline const void* _deckSlotsOwner = nullptr;
    static inline std::function<DeckSlotUnlocks()> _deckSlots;
};
