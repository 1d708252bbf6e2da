/*
 * Fills a StoreData with the values a new player begins with, taking the currency counts from the
 * resource records. Items::instance has to exist before Init runs, or those counts become 0 with
 * an error logged for each.
 */
#include "progress/StoreData.h"

#include "data/ItemIds.h"
#include "data/Items.h"
#include "engine/log/Log.h"

namespace {

int InitialCount(int resourceId) {
    const Data::ResourceItemData* resource =
        Items::instance != nullptr ? Items::instance->GetResourceItem(resourceId) : nullptr;
    if (resource == nullptr) {
        engine::Log::Error("No resource record " + std::to_string(resourceId) + " for the new player; starts at 0");
        return 0;
    }
    return resource->initialCount;
}

}  // namespace

// Assigns just the fields below; the others keep what they held, so a complete reset needs a
// freshly constructed object.
void StoreData::Init() {
    engine::Log::Info("_InitStoreData");
    nickname = "Player";
    isSoundEffectsOn = true;
    isMusicOn = true;
    xp = 0;
    campaignWins = 0;
    gallipoliWins = 0;
    intenseWWWins = 0;
    cashCount = InitialCount(Data::Ids::CASH);
    coinCount = InitialCount(Data::Ids::COINS);
    energyCount = InitialCount(Data::Ids::FUEL);
    boosterReinforcementCount = 3;
    boosterArtillerySupportCount = 3;
    boosterMedicKitCount = 3;
    boosterTimeFillerCount = 3;
}
