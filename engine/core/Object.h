#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace detail {
// The generation of every object slot, and the slots free for reuse. Inline, so that the liveness
// test of a Ref (made on every access) compiles to two loads; constant-initialised, so objects made
// during static start-up find it ready.
struct SlotTable {
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> freeSlots;
    // A game object's own active flag, mirrored by slot, so that a scan over many handles (a
    // pool's free-copy search) reads dense tables instead of every object.
    std::vector<std::uint8_t> activeSelf;
    // Counts every game object that was switched off: while it stays the same, no object became
    // inactive, so a scan may go on from where it found only active ones.
    std::uint64_t deactivations = 0;
};
inline constinit SlotTable slotTable;
}  // namespace detail

// Base of everything the engine can destroy (game objects and components). Each object holds a
// slot in a table of generations; destroying the object bumps its slot's generation at once, so
// every Ref to it reads null from then on, while the memory itself lives to the end of the frame.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // False from the moment Destroy takes effect.
    bool IsAlive() const { return _IsAlive(_slot, _generation); }
    std::uint32_t Slot() const { return _slot; }
    std::uint32_t Generation() const { return _generation; }

    static bool _IsAlive(std::uint32_t slot, std::uint32_t generation) {
        const detail::SlotTable& t = detail::slotTable;
        return slot < t.generations.size() && t.generations[slot] == generation;
    }

protected:
    Object();
    // Makes every Ref to this object read null; called once by the destruction path.
    void _MarkDead();

private:
    std::uint32_t _slot;
    std::uint32_t _generation;
};

// A weak, generation-checked handle to a GameObject or a Component. It reads null as soon as its
// target is destroyed (or after Runtime::Reset), even while the target's memory still exists.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, a Ref is set from a plain pointer
        if (target != nullptr) {
            _target = target;
            _slot = target->Slot();
            _generation = target->Generation();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return _target != nullptr && Object::_IsAlive(_slot, _generation) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { _target = nullptr; }
    // The target's slot, with no liveness test: for scans over the slot tables.
    std::uint32_t _Slot() const { return _slot; }
    T* _Target() const { return _target; }

private:
    T* _target = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
