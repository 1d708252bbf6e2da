#pragma once

#include <string>
#include <string_view>
#include <vector>

// The deck as both stores keep it: unit ids joined by ",", read back in roster order.
namespace DeckList {

// The ids of a deck text; a piece that is not a number is logged by the number parser and reads as
// unit 0, which no roster holds. An empty text is an empty list.
std::vector<int> Parse(std::string_view text);
std::string Join(const std::vector<int>& ids);
// The ids in roster order (the ground roster, then the air roster), each once; ids in neither
// roster disappear.
std::vector<int> InRosterOrder(const std::vector<int>& ids);
// Adds `id` at the end unless the deck holds it already or holds `capacity` ids; false when not added.
bool Add(std::vector<int>& deck, int id, int capacity);
// Takes `id` out; false when the deck did not hold it.
bool Remove(std::vector<int>& deck, int id);
// An ordered list's ids in slot order; empty (logged) when the configuration lacks the list.
std::vector<int> ListItems(int listId);

}  // namespace DeckList
