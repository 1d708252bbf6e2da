/*
 * Fills the text records: dialogue and notification items through a RecordReader, raw
 * configuration items and localisation rows directly. The two reader-based SetData methods report
 * success through Ok(), while ItemData::SetData has no failure result and leaves an item without
 * "name" with an empty one.
 */
#include "data/TextRecords.h"

#include <algorithm>

#include "data/RecordReader.h"
#include "data/UtilsJson.h"
#include "data/UtilsParse.h"

namespace Data {

namespace {

// Every backslash followed by 'n' becomes a new-line.
std::string ResolveNewLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test comes before the look at the next character, so a backslash at the very
        // end is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool DialoguesData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "dialogue");
    itemId = r.ItemId();
    data = r.Data();
    // New-lines are resolved before the split, so they stay inside a line of speech; only ','
    // starts a new one.
    const std::string text = ResolveNewLines(r.DisplayText("C", "dsc", ""));
    dialogues = Split(text, ',');
    return r.Ok();
}

bool LocalNotificationData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "notification");
    itemId = r.ItemId();
    data = r.Data();
    isTimeFromInstall = r.Flag("C", "itfi", false);
    isLapseNotification = r.Flag("C", "iln", false);
    time = r.Float("C", "t", -1);
    day = r.Int("C", "dy", -1);
    name = Utils::DecodeEncodedNonAsciiCharacters(r.DisplayText("C", "n", ""));
    description = Utils::DecodeEncodedNonAsciiCharacters(r.DisplayText("C", "dsc", ""));
    analyticsEventName = r.Text("AN", "aen", "");
    return r.Ok();
}

void ItemData::SetData(const engine::json::Value& item) {
    data = std::make_shared<const engine::json::Value>(item);
    name = Utils::GetString(item, {"name"}, "");
}

LocalizationData::LocalizationData(std::vector<std::string> cells) : translations(std::move(cells)) {
    // The loop runs over the member because `cells` has been moved from. A cell "a^b" becomes
    // "a,b", the key cell included.
    for (auto& cell : translations)
        std::replace(cell.begin(), cell.end(), '^', ',');
}

UserData::UserData(std::string userId, std::string name) : id(std::move(userId)), nickname(std::move(name)) {}

}  // namespace Data
