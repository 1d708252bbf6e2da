#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The units of one side's pool by x, in buckets along the path, so that a search for the units
// near a point visits only the buckets it overlaps instead of the whole pool. Every unit of the
// pool is in the bucket of its `currentPositionX` at all times (the unit reports every move), and
// a unit whose object was moved away from that x (an air strike's waves, a barrage's shots) is
// kept on a separate list that every search visits too. Searches hand out pool slots, a superset
// of the units in the window: callers apply their exact tests to each and restore pool order
// where it matters.
class UnitIndex {
public:
    static constexpr float kBucketWidth = 1.0f;
    static constexpr float kMargin = 0.01f;

    // The pool's next slot (or one already held, placed anew), at x.
    void Add(int slot, float x);
    void Moved(int slot, float to);
    // The unit's object stands elsewhere than its x (true), or back at it (false).
    void SetApart(int slot, bool apart);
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
                visit(slot);
            return;
        }
        const int from = std::max(_Bucket(lo), _first);
        const int to = std::min(_Bucket(hi), _first + static_cast<int>(_buckets.size()) - 1);
        // The x kept here is the unit's own, so the units of a bucket that lie outside the window
        // are skipped without touching them.
        for (int b = from; b <= to; ++b)
            for (int slot : _buckets[static_cast<std::size_t>(b - _first)]) {
                const float x = _x[static_cast<std::size_t>(slot)];
                if (x >= lo && x <= hi && !_apart[static_cast<std::size_t>(slot)]) visit(slot);
            }
        for (int slot : _odd)
            if (!_apart[static_cast<std::size_t>(slot)]) visit(slot);
        for (int slot : _apartSlots)
            visit(slot);
    }

private:
    static constexpr int kOdd = -2147483647;  // the bucket of an x too far or not a number
    static int _Bucket(float x);
    std::vector<int>& _List(int bucket);
    void _Insert(int slot, int bucket);
    void _Remove(int slot);

    std::vector<std::vector<int>> _buckets;  // _buckets[i] holds bucket _first + i
    int _first = 0;
    std::vector<int> _odd;
    std::vector<int> _bucketOfSlot;
    std::vector<int> _placeOfSlot;  // where the slot sits in its bucket's list
    std::vector<float> _x;          // the slot's x, as last reported
    std::vector<char> _apart;
    std::vector<int> _apartSlots;
};
