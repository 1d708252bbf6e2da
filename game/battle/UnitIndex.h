#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

// The units of one side's pool by x, in buckets along the path, so that a search for the units
// near a point visits only the buckets it overlaps instead of the whole pool. Every unit of the
// pool is in the bucket of its `currentPositionX` at all times (the unit reports every move), and
// a unit whose object was moved away from that x (an air strike's waves, a barrage's shots) is
// kept on a separate list that every search visits too. Searches hand out pool slots, a superset
// of the units in the window: callers apply their exact tests to each and restore pool order
// where it matters. Every search wants live units only, so a slot whose object is switched off (a
// free pool slot, often lying where its last unit died) or whose unit waits to unload (a corpse) is
// never handed out.
class UnitIndex {
public:
    static constexpr float kBucketWidth = 1.0f;
    static constexpr float kMargin = 0.01f;
    static constexpr std::uint32_t kNoObject = UINT32_MAX;

    // The pool's next slot (or one already held, placed anew), at x; `object` is the engine slot of
    // the unit's game object (`Object::Slot`), or kNoObject to hand the slot out whatever its state.
    void Add(int slot, float x, std::uint32_t object = kNoObject);
    void Moved(int slot, float to);
    // The unit's object stands elsewhere than its x (true), or back at it (false).
    void SetApart(int slot, bool apart);
    // The unit is a corpse waiting to unload (true), which no search wants, or back in play.
    void SetWaiting(int slot, bool waiting);
    // The record the slot's unit now has, counted by id (-1: none).
    void SetRecord(int slot, int recordId);
    int SlotsHolding(int recordId) const {
        const auto found = _slotsOfRecord.find(recordId);
        return found == _slotsOfRecord.end() ? 0 : found->second;
    }
    int Size() const { return static_cast<int>(_bucketOfSlot.size()); }

    // Calls visit(slot) once for every slot whose x lies in [lo, hi], then for every unit set
    // apart. A window that is not a finite range visits every slot. The window is widened a little,
    // so that an x a caller's own arithmetic rounds into it is never left out.
    template <class Visit>
    void ForEachNear(float lo, float hi, Visit&& visit) const {
        lo -= kMargin;
        hi += kMargin;
        if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) {
            for (int slot = 0; slot < Size(); ++slot)
                if (_On(slot)) visit(slot);
            return;
        }
        const int from = std::max(_Bucket(lo), _first);
        const int to = std::min(_Bucket(hi), _first + static_cast<int>(_buckets.size()) - 1);
        // A bucket's list holds each unit's own x, so the units of a bucket that lie outside the
        // window are skipped reading that list alone.
        for (int b = from; b <= to; ++b)
            for (const Entry& e : _buckets[static_cast<std::size_t>(b - _first)])
                if (e.x >= lo && e.x <= hi && e.apart == 0 && _On(e)) visit(e.slot);
        for (const Entry& e : _odd)
            if (e.apart == 0 && _On(e)) visit(e.slot);
        for (int slot : _apartSlots)
            if (_On(slot)) visit(slot);
    }

private:
    struct Entry {
        float x;
        int slot;
        std::uint32_t object;
        std::uint8_t apart;
        std::uint8_t waiting;
    };
    static bool _On(const Entry& e) {
        return e.waiting == 0 && (e.object == kNoObject || engine::GameObject::_ActiveSelfAt(e.object));
    }
    bool _On(int slot) const { return _On(_EntryOf(slot)); }
    static constexpr int kOdd = -2147483647;  // the bucket of an x too far or not a number
    static int _Bucket(float x);
    std::vector<Entry>& _List(int bucket);
    const Entry& _EntryOf(int slot) const;
    Entry& _EntryOf(int slot);
    void _Insert(const Entry& entry, int bucket);
    Entry _Remove(int slot);

    std::vector<std::vector<Entry>> _buckets;  // _buckets[i] holds bucket _first + i
    int _first = 0;
    std::vector<Entry> _odd;
    std::vector<int> _bucketOfSlot;
    std::vector<int> _placeOfSlot;  // where the slot sits in its bucket's list
    std::vector<int> _apartSlots;
    std::vector<int> _recordOfSlot;
    std::unordered_map<int, int> _slotsOfRecord;
};
