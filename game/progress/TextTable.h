#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

// The text tables of the progress document: the text of a compact JSON object whose keys are
// decimal ids. Every read parses the text and every change prints it back; a key that is set again
// moves to the end.
namespace TextTable {

// Limits for the tables and other saved progress text read back from the preferences.
engine::json::ParseOptions SavedTextOptions();

// The table object; an empty text is an empty table, a text that is not an object is nothing.
std::optional<engine::json::Value> Parse(std::string_view text);

// The entry read with the integer path reader (a number truncated, another kind 0); `def` when
// the id has no entry or the table cannot be read.
int GetInt(std::string_view text, int id, int def);
// True only for the JSON literal true.
bool GetFlag(std::string_view text, int id);

// Sets the entry of `id` and stores the printed table back into `text`. A text that cannot be
// read as a table is first kept aside under "<storeKey>.corrupt.<fieldName>" (logged as an error),
// so the change starts a fresh table without losing it.
void SetInt(std::string& text, int id, int value, std::string_view storeKey, std::string_view fieldName);
void SetFlag(std::string& text, int id, bool value, std::string_view storeKey, std::string_view fieldName);

// Keeps `text` under `key`, or under `key` + ".2", ".3"... when an earlier, different text holds
// it. Returns the key used. The preferences are not saved here.
std::string KeepAside(const std::string& key, std::string_view text);

}  // namespace TextTable
