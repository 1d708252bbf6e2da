/*
 * Fills the boss, location, projectile and tutorial records from items of the configuration
 * document. Each SetData wraps its item in one RecordReader, reads fields by section and short key
 * with a fallback, and returns the reader's Ok() at the end, so a single result covers the whole
 * record. A boss's maps are handled in two forms, the map and its stored pairs; Init rebuilds the
 * maps from the pairs.
 */
#include "data/CampaignRecords.h"

#include "data/RecordReader.h"

namespace Data {

bool BossItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "boss");
    itemId = r.ItemId();
    data = r.Data();
    name = r.DisplayText("C", "n", "");
    linkedUnit = r.Link("C", "lu", 0).value_or(-1);
    linkedMission = r.Link("C", "lm", 0).value_or(-1);
    r.ItemMap("C", "lvlu", levelUnlocks, levelUnlocksData);
    // Starting from a new RenderData keeps values of an earlier SetData on the same record from
    // showing through.
    renderData = RenderData();
    renderData.SetData(r.Section("R"));
    r.ItemMap("C", "r", rewards, rewardsData);
    return r.Ok();
}

void BossItemData::Init() {
    RebuildMap(rewards, rewardsData, itemId, "rewardsData");
    RebuildMap(levelUnlocks, levelUnlocksData, itemId, "levelUnlocksData");
}

LocationType LocationTypeFromWord(std::string_view word) {
    // The document's words are not the enumerator names: "COLDWAR" gives GALLIPOLI, so
    // ParseLocationType cannot stand in here. An unlisted word falls back without failing the
    // record.
    if (word == "LOCATION_1") return LocationType::LOCATION_1;
    if (word == "COLDWAR") return LocationType::GALLIPOLI;
    if (word == "INTENSE_WW") return LocationType::SOMME;
    return LocationType::LOCATION_1;
}

bool LocationItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "location");
    itemId = r.ItemId();
    data = r.Data();
    name = r.DisplayText("C", "n", "");
    thumb = r.Text("C", "th", "");
    startMisison = r.Int("C", "sm", -1);
    endMission = r.Int("C", "em", -1);
    eventName = r.Text("C", "evtn", "");
    storeField = r.Text("C", "sf", "");
    unlockRank = r.Int("C", "ur", 0);
    r.Price("C", "c", cost);
    locationType = LocationTypeFromWord(r.Text("C", "lt", ""));
    return r.Ok();
}

bool ProjectileItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "projectile");
    itemId = r.ItemId();
    data = r.Data();
    prefabName = r.Text("C", "pn", "");
    height = r.Float("C", "hgt", 0);
    speed = r.Float("C", "s", 0);
    entryTime = r.Float("C", "et", 0);
    alignWithDirection = r.Flag("C", "awd", true);
    attackSound = r.Text("C", "as", "");
    return r.Ok();
}

bool TutorialItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "tutorial");
    itemId = r.ItemId();
    data = r.Data();
    targettedMission = r.Int("C", "tm", 0);
    eventName = r.Text("C", "evtn", "");
    return r.Ok();
}

}  // namespace Data
