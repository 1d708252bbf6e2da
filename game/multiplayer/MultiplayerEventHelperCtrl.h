#pragma once

#include "engine/json/JsonValue.h"

class MultiplayerController;

// Dispatches an incoming event by its name.
class MultiplayerEventHelperCtrl {
public:
    explicit MultiplayerEventHelperCtrl(MultiplayerController& controller) : _controller(controller) {}
    void OnEventReceived(const engine::json::Value& message);

private:
    MultiplayerController& _controller;
};
