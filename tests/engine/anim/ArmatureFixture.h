/*
 * Keeps one small armature as JSON text and reads it through the engine's reader, so tests can
 * compare results with a rig whose numbers are known. ReadChain passes the text to ReadArmature
 * together with a file name, and that name turns up later in log messages that tests look for.
 * Tests address bones, slots and attachments by index and also check the number of animations and
 * states, so adding or reordering entries in the text changes what they expect.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/ArmatureReader.h"

namespace testing_anim {

// A three-bone chain (root -> upper -> lower) with a hand on the lower bone and a flag on the
// root, 100 pixels to the unit.
inline const char* const kChain = R"({
  "name": "Chain", "art": "art/test", "pixelsPerUnit": 100,
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "x": 100, "rotation": 90, "length": 50},
    {"name": "lower", "parent": "upper", "x": 50}
  ],
  "slots": [
    {"name": "hand", "bone": "lower", "attachment": "closed", "attachments": [
      {"name": "closed", "image": "hand.png", "width": 20, "height": 10, "pivotX": 0, "pivotY": 0.5},
      {"name": "open", "width": 30, "height": 10, "region": [0, 0, 30, 10]}
    ]},
    {"name": "flag", "bone": "root", "attachment": "flag", "color": "#ff000080", "attachments": [
      {"name": "flag", "width": 100, "height": 100}
    ]}
  ],
  "animations": [
    {"name": "Swing", "duration": 1,
     "bones": [
       {"bone": "root", "translate": [{"time": 0, "x": 0}, {"time": 1, "x": 100}]},
       {"bone": "upper", "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -90}]},
       {"bone": "lower", "scale": [{"time": 0, "x": 1}, {"time": 1, "x": 3}]}
     ],
     "slots": [
       {"slot": "hand", "attachment": [{"time": 0.5, "name": "open"}, {"time": 0.75, "name": null}],
        "color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 0, 0, 0]}]}
     ],
     "drawOrder": [{"time": 0.5, "order": ["flag", "hand"]}]
    },
    {"name": "Fire", "duration": 1,
     "events": [{"time": 0, "name": "Aim"}, {"time": 0.25, "name": "Shot"}, {"time": 1, "name": "Eject"}]},
    {"name": "Eased",
     "bones": [{"bone": "upper", "rotate": [
       {"time": 0, "angle": 0, "curve": [0.5, 0, 1, 1]}, {"time": 1, "angle": 100, "curve": "stepped"},
       {"time": 2, "angle": 200}]}]},
    {"name": "Up", "duration": 1, "bones": [{"bone": "upper", "rotate": [{"time": 0, "angle": -90}]}]},
    {"name": "Right", "duration": 1, "bones": [{"bone": "upper", "rotate": [{"time": 0, "angle": 0}]}]}
  ],
  "animator": {
    "initial": "idle",
    "states": [
      {"name": "idle", "animation": "Swing"},
      {"name": "attack", "animation": "Fire", "playTimes": 1},
      {"name": "walk", "animation": "Up", "fadeIn": 0.2},
      {"name": "still"}
    ],
    "transitions": [
      {"trigger": "attack", "to": "attack"},
      {"from": "idle", "trigger": "walk", "to": "walk"},
      {"from": "attack", "to": "idle"},
      {"from": "walk", "trigger": "attack", "to": "still"}
    ]
  }
})";

// A failed read is reported with the reader's error text but does not stop the function, since
// EXPECT_TRUE carries on, so the armature pointer is returned either way. A test that reads fields
// through the pointer asserts on it first.
inline std::shared_ptr<const engine::anim::ArmatureData> ReadChain() {
    engine::anim::ArmatureReadResult result = engine::anim::ReadArmature(kChain, "chain.json");
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.armature;
}

}  // namespace testing_anim
