/*
 * Fills the shop, booster, daily reward, achievement and cross-promotion records from their JSON
 * items. Each SetData wraps the item in a RecordReader, reads the id first and then the fields by
 * section and key, with a fallback per field, and returns the reader's Ok() once the last field is
 * read. Item maps are filled together with a stored twin in one ItemMap call, and Init hands the
 * same pairs to RebuildMap, so a map added to SetData needs its line in Init too.
 */
#include "data/ShopRecords.h"

#include "data/Config.h"
#include "data/RecordReader.h"

namespace Data {

bool ShopItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "shop");
    itemId = r.ItemId();
    data = r.Data();
    name = r.DisplayText("C", "n", "");
    description = r.DisplayText("C", "dsc", "");
    centerText = r.DisplayText("C", "ctrt", "");
    spriteName = r.Text("C", "spn", "");
    prefabName = r.Text("C", "pn", "");
    // The -1 keeps an offer without "disc" apart from one whose discount is 0.
    discount = r.Int("C", "disc", -1);
    isBestDeal = r.Flag("C", "ibd", false);
    isHotDeal = r.Flag("C", "ihd", false);
    r.Price("C", "c", cost);
    r.ItemMap("C", "r", rewards, rewardsData);
    r.ItemMap("C", "g", gifts, giftsData);
    r.ItemMap("C", "lri", linkedRewardItems, linkedRewardItemsData);
    id = r.Text("C", "id", "");
    isDealItem = r.Flag("C", "idi", false);
    analyticsEventName = r.Text("AN", "aen", "");
    offerTime = r.Float("C", "ot", 0);
    return r.Ok();
}

void ShopItemData::Init() {
    RebuildMap(rewards, rewardsData, itemId, "rewardsData");
    RebuildMap(gifts, giftsData, itemId, "giftsData");
    RebuildMap(linkedRewardItems, linkedRewardItemsData, itemId, "linkedRewardItemsData");
}

bool BoosterPackItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "booster pack");
    itemId = r.ItemId();
    data = r.Data();
    name = r.DisplayText("C", "n", "");
    description = r.DisplayText("C", "dsc", "");
    r.Price("C", "c", cost);
    // The fallback equals the member's initialiser; a daily reward without "ur" gets 0 instead.
    unlockRank = r.Int("C", "ur", 99999);
    spriteName = r.DisplayText("C", "spn", "");
    prepareTime = r.Float("C", "pt", 0);
    analyticsEventdata = r.Text("AN", "aen", "");
    return r.Ok();
}

int DailyRewardItemData::StoredTime(int documentTime, ENVIRONMENT env) {
    // The division drops the remainder: a week of 604800 becomes 140, and a positive time below
    // 4320 becomes 0.
    if (env == ENVIRONMENT::DEVELOPMENT || env == ENVIRONMENT::STAGING) return documentTime / 4320;
    return documentTime;
}

bool DailyRewardItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "daily reward");
    itemId = r.ItemId();
    data = r.Data();
    name = r.DisplayText("C", "n", "");
    prefabName = r.Text("C", "pn", "");
    unlockRank = r.Int("C", "ur", 0);
    r.ItemMap("C", "r", rewards, rewardsData);
    r.ItemMap("C", "g", gifts, giftsData);
    // The loop below appends, so without this a second SetData on the same record would keep the
    // old keys. Just the key of each pair is stored; its count is dropped.
    linkedRewards.clear();
    for (const auto& [key, count] : r.ItemPairs("C", "lri"))
        linkedRewards.push_back(key);
    // The environment is applied once, here, so __Config::env must be set before the records are
    // read; a later change leaves the stored time as it is.
    time = StoredTime(r.Int("C", "t", 0), __Config::env);
    oneTimeUse = r.Flag("C", "otu", false);
    showTimer = r.Flag("C", "st", true);
    return r.Ok();
}

void DailyRewardItemData::Init() {
    RebuildMap(rewards, rewardsData, itemId, "rewardsData");
    RebuildMap(gifts, giftsData, itemId, "giftsData");
}

bool AchievementItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "achievement");
    itemId = r.ItemId();
    data = r.Data();
    name = r.DisplayText("C", "n", "");
    r.ItemMap("C", "lri", linkedRewardItems, linkedRewardItemsData);
    return r.Ok();
}

void AchievementItemData::Init() {
    RebuildMap(linkedRewardItems, linkedRewardItemsData, itemId, "linkedRewardItemsData");
}

bool OtherGamesItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "other game");
    itemId = r.ItemId();
    data = r.Data();
    name = r.DisplayText("C", "n", "");
    description = r.DisplayText("C", "dsc", "");
    r.ItemMap("C", "lri", rewards, rewardsData);
    googlePlayLink = r.Text("C", "gpl", "");
    iosLink = r.Text("C", "iosl", "");
    thumb = r.Text("C", "th", "");
    return r.Ok();
}

void OtherGamesItemData::Init() {
    RebuildMap(rewards, rewardsData, itemId, "rewardsData");
}

}  // namespace Data
