/*
 * Checks the name tables of the data enums and the parser for settings text. The enum tests go
 * from name to id and from id to name, covering an id with two names, ids with no name, and the
 * member a zeroed field equals. The settings test feeds one block of text to the parser and
 * compares the complete map, so an extra key fails it as surely as a missing one. The tests share
 * no state and can run in any order.
 */
#include "data/Enums.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/Config.h"

using namespace Data;

TEST(Enums, Id264AnswersToBothNamesAndNamesItsFirst) {
    EXPECT_EQ(ParseSceneItemIDs("GRANADE_INFANTRY"), SceneItemIDs::GRANADE_INFANTRY);
    EXPECT_EQ(ParseSceneItemIDs("OFFICER_GRANADER"), SceneItemIDs::GRANADE_INFANTRY);
    EXPECT_EQ(static_cast<int>(*ParseSceneItemIDs("OFFICER_GRANADER")), 264);
    EXPECT_EQ(NameOf(static_cast<SceneItemIDs>(264)), "GRANADE_INFANTRY");
    // An id outside the table gives an empty name instead of failing, and the next check shows
    // that parsing is case-sensitive.
    EXPECT_EQ(NameOf(static_cast<SceneItemIDs>(12345)), "");
    EXPECT_FALSE(ParseSceneItemIDs("granade_infantry"));
}

TEST(Enums, SceneItemIdTableHasEveryNameOnceAndOneSharedId) {
    const auto names = SceneItemIDsNames();
    ASSERT_EQ(names.size(), 49u);
    std::set<std::string_view> distinctNames;
    std::set<int> distinctIds;
    for (const auto& [name, id] : names) {
        distinctNames.insert(name);
        distinctIds.insert(static_cast<int>(id));
        // Holds for the shared id too, because the comparison is on ids: both names of 264 parse
        // to the same value.
        EXPECT_EQ(ParseSceneItemIDs(name), id) << name;
    }
    EXPECT_EQ(distinctNames.size(), 49u);
    EXPECT_EQ(distinctIds.size(), 48u);  // 264 stands twice
    EXPECT_EQ(names.front().first, "SOLDIER");
    EXPECT_EQ(names.back().first, "CZECH_HEDGEHOG");
}

TEST(Enums, LocationTypeFindsItsRecordIdByName) {
    struct Case {
        LocationType type;
        int id;
    };
    for (const auto& c : {Case{LocationType::LOCATION_1, 445}, Case{LocationType::GALLIPOLI, 448},
                          Case{LocationType::SOMME, 449}}) {
        const auto id = LocationIdOf(c.type);
        // Stops the test before the dereference below, which would be undefined on an empty
        // result.
        ASSERT_TRUE(id);
        EXPECT_EQ(static_cast<int>(*id), c.id);
    }
    EXPECT_FALSE(LocationIdOf(static_cast<LocationType>(7)));
    // Ascending id order is what the by-type lookup walks.
    const auto ids = LocationIDsNames();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_LT(static_cast<int>(ids[0].second), static_cast<int>(ids[1].second));
    EXPECT_LT(static_cast<int>(ids[1].second), static_cast<int>(ids[2].second));
}

TEST(Enums, ZeroedFieldsMeanTheMiddleSettings) {
    // These start at -1, so a value-initialised field is not the first name.
    EXPECT_EQ(Difficulty{}, Difficulty::MEDIUM);
    EXPECT_EQ(MapLength{}, MapLength::MEDIUM);
    EXPECT_EQ(AISetting{}, AISetting::GROUPED_AGGRESSIVE);
    // With EASY at -1, MEDIUM lands on 0, the value that {} produces.
    EXPECT_EQ(static_cast<int>(Difficulty::EASY), -1);
}

TEST(Config, SettingsFileLinesTable) {
    // Each line covers one rule: spaces and the \r around a value are trimmed, lines without an
    // equals sign or a key are dropped, a repeated key keeps its later value, and an empty value
    // still makes an entry. The split is at the first equals sign, so the value a=b survives
    // whole, and the last line needs no newline.
    const auto settings = __Config::_ParseSettings(
        "# comment\n"
        "MUDFRONT_API_PATH = https://example.test/api \r\n"
        "\n"
        "no equals sign\n"
        " = no key\n"
        "MUDFRONT_SOCKET_PATH=first\n"
        "MUDFRONT_SOCKET_PATH=second\n"
        "MUDFRONT_EMPTY=\n"
        "MUDFRONT_WITH_EQUALS=a=b");
    const std::map<std::string, std::string> expected = {
        {"MUDFRONT_API_PATH", "https://example.test/api"},
        {"MUDFRONT_SOCKET_PATH", "second"},
        {"MUDFRONT_EMPTY", ""},
        {"MUDFRONT_WITH_EQUALS", "a=b"},
    };
    EXPECT_EQ(settings, expected);
}
