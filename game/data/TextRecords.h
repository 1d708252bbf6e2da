#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace engine {
class AudioClip;
class Texture;
}  // namespace engine

namespace Data {

// Lines of speech; group "DIALOGUES".
struct DialoguesData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    // "dsc" with '%' as spaces and backslash-n as new-lines, split at every ','.
    std::vector<std::string> dialogues;

    bool SetData(const engine::json::Value& item);
    void Init() {}
};

// One local notification; group "LOCAL_NOTIFICATION".
struct LocalNotificationData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    bool isTimeFromInstall = false;
    bool isLapseNotification = false;
    float time = -1;
    int day = -1;
    // '%' as spaces, then "\u" escapes decoded.
    std::string name;
    std::string description;
    std::string analyticsEventName;

    bool SetData(const engine::json::Value& item);
    void Init() {}
};

// One raw item of the configuration document's group walk.
struct ItemData {
    int id = 0;
    std::string name;
    // The group that directly holds the item.
    std::string parentGroup;
    // The whole item object.
    std::shared_ptr<const engine::json::Value> data;

    // Keeps the item node and its "name"; `id` and `parentGroup` are the walk's.
    void SetData(const engine::json::Value& item);
};

// One row of the localisation table, key first. The table cannot hold a comma inside a cell, so
// cells write it as '^'.
struct LocalizationData {
    std::vector<std::string> translations;

    explicit LocalizationData(std::vector<std::string> cells);
};

// One participant of a local multiplayer game.
struct UserData {
    std::string id;
    std::string gpgUid;
    std::string nickname;
    int xp = 0;
    int missionWins = 0;
    int coinCount = 0;
    std::string troops;
    engine::json::Value itemLevels;
    engine::json::Value dailyRewards;
    engine::json::Value boosterPacks;
    bool isSoundEffectsOn = false;
    bool isMusicOn = false;
    std::string xAuth;

    UserData() = default;
    UserData(std::string id, std::string name);
};

// The result of a web request, handed to the request's completion callback. No request in this
// build delivers one.
struct IOResponse {
    bool success = false;
    std::string message;
    int errorCode = 0;
    std::shared_ptr<const engine::Texture> texture;
    std::shared_ptr<const engine::AudioClip> audio;
    // The body as text.
    std::string str;
    // The body read as a JSON object.
    engine::json::Value data;
    // Header name to its values, in arrival order.
    std::map<std::string, std::vector<std::string>> headers;
};

}  // namespace Data
