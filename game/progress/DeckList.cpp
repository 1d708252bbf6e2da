/*
 * Converts decks between text and id lists, and edits them in place without duplicates or
 * overflow. The roster order comes from two lists in the configuration, looked up through the
 * Items instance.
 */
#include "progress/DeckList.h"

#include <algorithm>

#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/UtilsParse.h"
#include "engine/log/Log.h"

namespace DeckList {

std::vector<int> Parse(std::string_view text) {
    std::vector<int> ids;
    if (text.empty()) return ids;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma left, substr takes the whole rest. Empty pieces count too, so "3," gives
        // two entries.
        ids.push_back(Utils::ParseStringToInt(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return ids;
}

std::string Join(const std::vector<int>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(ids[i]);
    }
    return text;
}

std::vector<int> InRosterOrder(const std::vector<int>& ids) {
    std::vector<int> deck;
    // Walks the rosters rather than the ids, which is what sorts the result; the second search
    // drops a unit listed twice.
    for (int listId : {Data::Ids::GROUND_ROSTER, Data::Ids::AIR_ROSTER})
        for (int unitId : ListItems(listId))
            if (std::find(ids.begin(), ids.end(), unitId) != ids.end() &&
                std::find(deck.begin(), deck.end(), unitId) == deck.end())
                deck.push_back(unitId);
    return deck;
}

bool Add(std::vector<int>& deck, int id, int capacity) {
    if (static_cast<int>(deck.size()) >= capacity || std::find(deck.begin(), deck.end(), id) != deck.end())
        return false;
    deck.push_back(id);
    return true;
}

bool Remove(std::vector<int>& deck, int id) {
    const auto it = std::find(deck.begin(), deck.end(), id);
    if (it == deck.end()) return false;
    deck.erase(it);
    return true;
}

std::vector<int> ListItems(int listId) {
    // A store that does not exist yet is handled like a missing list.
    const Data::MarketItemData* list = Items::instance ? Items::instance->GetMarketItem(listId) : nullptr;
    if (list == nullptr) {
        engine::Log::Error("No list " + std::to_string(listId) + " in the configuration");
        return {};
    }
    return list->GetItems();
}

}  // namespace DeckList
