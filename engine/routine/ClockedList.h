#pragma once

// The per-frame list behind timers and tweens: entries found by handle id, each on the game or
// the real clock, dropped once their owner dies. Internal to the routine folder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine::routine_detail {

struct ClockedEntry {
    std::uint64_t id = 0;
    Ref<const Object> owner;
    bool hasOwner = false;
    bool realTime = false;
    long long frame = 0;  // the frame it was added in: it first runs on the next one
    bool alive = true;

    void Begin(const Object* by, bool onRealTime) {
        owner = Ref<const Object>(by);
        hasOwner = by != nullptr;
        realTime = onRealTime;
        frame = Time::frameCount;
    }
    bool OwnerGone() const { return hasOwner && !owner; }
    double Now() const { return realTime ? Time::realtimeSinceStartup : Time::time; }
};

template <class Entry>
class ClockedList {
public:
    std::uint64_t Add(Entry entry) {
        entry.id = ++_lastId;
        _entries.push_back(std::move(entry));
        return _lastId;
    }

    Entry* Find(std::uint64_t id) {
        if (id == 0) return nullptr;
        for (Entry& e : _entries)
            if (e.id == id) return e.alive ? &e : nullptr;
        return nullptr;
    }

    bool IsActive(std::uint64_t id) {
        const Entry* e = Find(id);
        return e != nullptr && !e->OwnerGone();
    }

    int ActiveCount() const {
        int n = 0;
        for (const Entry& e : _entries)
            n += e.alive && !e.OwnerGone() ? 1 : 0;
        return n;
    }

    std::vector<Entry>& Entries() { return _entries; }
    void Clear() { _entries.clear(); }

    // Runs `step` on every live entry added before this frame. Entries added during a step wait
    // for the next tick, and a step must not touch its entry after its callback: the vector may
    // grow during the call.
    template <class Step>
    void Tick(Step&& step) {
        if (_entries.empty()) return;
        const long long frame = Time::frameCount;
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = _entries[i];
            if (!e.alive) continue;
            if (e.OwnerGone()) {
                e.alive = false;
                continue;
            }
            if (e.frame >= frame) continue;
            step(e, frame);
        }
        std::erase_if(_entries, [](const Entry& e) { return !e.alive; });
    }

private:
    std::vector<Entry> _entries;
    std::uint64_t _lastId = 0;
};

}  // namespace engine::routine_detail
