/*
 * Moves an armature through named states. Each change of state goes through _Enter, which records
 * the state, starts its animation and tells the listeners. The armature's events come back through
 * _OnArmatureEvent, which passes them on and, when the state's animation completes, follows the
 * transition that has no trigger.
 */
#include "engine/anim/Animator.h"

#include <utility>

#include "engine/log/Log.h"

namespace engine::anim {

Animator::Animator(Armature& armature, AnimatorData machine)
    : _armature(armature), _machine(std::move(machine)) {
    // A missing animation is only logged. The state can still be entered; Play then fails and
    // leaves the previous animation running.
    for (const AnimatorStateData& state : _machine.states) {
        if (!state.animation.empty() && !_armature.HasAnimation(state.animation))
            Log::Warning("armature " + _armature.Data().file + ": animator state \"" + state.name +
                         "\" plays a missing animation \"" + state.animation + "\"");
    }
    _armature.Events().Add([this](const AnimationEvent& event) { _OnArmatureEvent(event); }, this);
    if (_machine.states.empty()) return;
    // A named initial state that is not found falls back to the first state.
    int initial = _machine.initial.empty() ? 0 : _machine.FindState(_machine.initial);
    _Enter(initial < 0 ? 0 : initial);
}

Animator::~Animator() {
    _armature.Events().RemoveOwner(this);
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return _state < 0 ? none : _machine.states[static_cast<std::size_t>(_state)].name;
}

bool Animator::SetTrigger(std::string_view trigger) {
    if (trigger.empty() || _state < 0) return false;
    const std::string& current = CurrentState();
    // The first any-state transition is only remembered, because one from the current state wins
    // even when it stands later in the list.
    const AnimatorTransitionData* anyState = nullptr;
    for (const AnimatorTransitionData& transition : _machine.transitions) {
        if (transition.trigger != trigger) continue;
        if (transition.from == current) {
            _Enter(_machine.FindState(transition.to));
            return true;
        }
        if (transition.from.empty() && anyState == nullptr) anyState = &transition;
    }
    if (anyState == nullptr) return false;
    _Enter(_machine.FindState(anyState->to));
    return true;
}

bool Animator::SetState(std::string_view state) {
    int index = _machine.FindState(state);
    if (index < 0) {
        Log::Warning("armature " + _armature.Data().file + ": no animator state \"" + std::string(state) +
                     "\"");
        return false;
    }
    _Enter(index);
    return true;
}

void Animator::_Enter(int state) {
    if (state < 0) return;
    _state = state;
    ++_entries;
    const AnimatorStateData& data = _machine.states[static_cast<std::size_t>(state)];
    // A state without an animation keeps the pose that is showing.
    if (!data.animation.empty()) _armature.Play(data.animation, data.playTimes, data.fadeIn);
    _stateEntered.Raise(data.name);
}

void Animator::_OnArmatureEvent(const AnimationEvent& event) {
    // Comparing the count of entries, not the state, also notices a listener that entered the same
    // state again.
    unsigned entries = _entries;
    _animationEvents.Raise(event);
    // A listener that moved the machine itself has the last word.
    if (event.type != AnimationEventType::Complete || _state < 0 || _entries != entries) return;
    const AnimatorStateData& state = _machine.states[static_cast<std::size_t>(_state)];
    // The armature may have completed an animation that is not this state's, for example one still
    // running when a state without an animation was entered. That must not move the machine.
    if (state.animation != event.animation) return;
    for (const AnimatorTransitionData& transition : _machine.transitions) {
        if (transition.trigger.empty() && transition.from == state.name) {
            _Enter(_machine.FindState(transition.to));
            return;
        }
    }
}

}  // namespace engine::anim
