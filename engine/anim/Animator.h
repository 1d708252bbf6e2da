#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureData.h"
#include "engine/core/Event.h"

namespace engine::anim {

// A state machine over an armature: each state plays one animation; named triggers and the end
// of a state's animation move it between states. It does not advance the armature: whoever owns
// the armature does, and the animator follows the events that raises.
class Animator {
public:
    // `armature` must outlive the animator. Enters the machine's initial state (its first state
    // when none is named); a machine without states stays idle.
    Animator(Armature& armature, AnimatorData machine);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Takes the transition on `trigger` from the current state, else one from any state; the
    // target state starts over even when it is the current one. A trigger no transition takes
    // is dropped: false.
    bool SetTrigger(std::string_view trigger);
    // Enters a state directly; false (logged) for an unknown one.
    bool SetState(std::string_view state);
    // Empty while idle.
    const std::string& CurrentState() const;

    // The armature's events (start, frame, loop complete, complete), passed on as they come.
    Event<const AnimationEvent&>& AnimationEvents() { return _animationEvents; }
    // Raised with the state's name each time a state is entered.
    Event<const std::string&>& StateEntered() { return _stateEntered; }

private:
    void _Enter(int state);
    void _OnArmatureEvent(const AnimationEvent& event);

    Armature& _armature;
    AnimatorData _machine;
    int _state = -1;
    unsigned _entries = 0;  // states entered so far
    Event<const AnimationEvent&> _animationEvents;
    Event<const std::string&> _stateEntered;
};

}  // namespace engine::anim
