/*
 * Keeps each pool slot's entry in exactly one list, either a bucket or _odd, while _bucketOfSlot
 * and _placeOfSlot record where it sits, so finding or moving an entry needs no search. _Insert
 * and _Remove keep those two arrays in step with the lists. Slots are added in order from 0 and
 * stay for good; a move only carries the entry to another list.
 */
#include "battle/UnitIndex.h"

#include <algorithm>

namespace {
// Far beyond any battlefield; an x out here shares one list with the non-numbers.
constexpr float kFar = 1.0e6f;
}  // namespace

int UnitIndex::_Bucket(float x) {
    // Written as a negated test so that NaN, which fails every comparison, lands here too; casting
    // it to int below would be undefined.
    if (!(std::fabs(x) <= kFar)) return kOdd;
    // Floor, not truncation: at width 1, -0.5 goes to bucket -1 and 0.5 to bucket 0, where a bare
    // cast would put both in 0.
    return static_cast<int>(std::floor(x / kBucketWidth));
}

std::vector<UnitIndex::Entry>& UnitIndex::_List(int bucket) {
    if (bucket == kOdd) return _odd;
    if (_buckets.empty()) {
        _first = bucket;
        _buckets.resize(1);
    } else if (bucket < _first) {
        // With _first 3 and bucket 1, two empty lists go in front and _first becomes 1, so
        // existing buckets keep their numbers.
        _buckets.insert(_buckets.begin(), static_cast<std::size_t>(_first - bucket), {});
        _first = bucket;
    } else if (bucket >= _first + static_cast<int>(_buckets.size())) {
        _buckets.resize(static_cast<std::size_t>(bucket - _first + 1));
    }
    return _buckets[static_cast<std::size_t>(bucket - _first)];
}

const UnitIndex::Entry& UnitIndex::_EntryOf(int slot) const {
    const int bucket = _bucketOfSlot[static_cast<std::size_t>(slot)];
    const std::vector<Entry>& list =
        bucket == kOdd ? _odd : _buckets[static_cast<std::size_t>(bucket - _first)];
    return list[static_cast<std::size_t>(_placeOfSlot[static_cast<std::size_t>(slot)])];
}

UnitIndex::Entry& UnitIndex::_EntryOf(int slot) {
    return const_cast<Entry&>(static_cast<const UnitIndex*>(this)->_EntryOf(slot));
}

void UnitIndex::_Insert(const Entry& entry, int bucket) {
    std::vector<Entry>& list = _List(bucket);
    _bucketOfSlot[static_cast<std::size_t>(entry.slot)] = bucket;
    // Read before the push, when the size is still the index the entry will take.
    _placeOfSlot[static_cast<std::size_t>(entry.slot)] = static_cast<int>(list.size());
    list.push_back(entry);
}

UnitIndex::Entry UnitIndex::_Remove(int slot) {
    std::vector<Entry>& list = _List(_bucketOfSlot[static_cast<std::size_t>(slot)]);
    const int place = _placeOfSlot[static_cast<std::size_t>(slot)];
    const Entry removed = list[static_cast<std::size_t>(place)];
    // The last entry fills the gap, so removal is constant time but list order changes. The moved
    // entry's place must follow.
    list[static_cast<std::size_t>(place)] = list.back();
    _placeOfSlot[static_cast<std::size_t>(list.back().slot)] = place;
    list.pop_back();
    return removed;
}

void UnitIndex::Add(int slot, float x, std::uint32_t object) {
    if (slot < 0 || slot > Size()) return;
    if (slot < Size()) {
        _EntryOf(slot).object = object;
        SetApart(slot, false);
        Moved(slot, x);
        return;
    }
    // Placeholders: _Insert writes by slot index, so the arrays must grow first.
    _bucketOfSlot.push_back(0);
    _placeOfSlot.push_back(0);
    _recordOfSlot.push_back(-1);
    _Insert(Entry{x, slot, object, 0, 0}, _Bucket(x));
}

void UnitIndex::Moved(int slot, float to) {
    if (slot < 0 || slot >= Size()) return;
    const int bucket = _Bucket(to);
    if (bucket == _bucketOfSlot[static_cast<std::size_t>(slot)]) {
        _EntryOf(slot).x = to;
        return;
    }
    Entry entry = _Remove(slot);
    entry.x = to;
    _Insert(entry, bucket);
}

void UnitIndex::SetApart(int slot, bool apart) {
    if (slot < 0 || slot >= Size()) return;
    Entry& entry = _EntryOf(slot);
    // Leaving early on no change keeps _apartSlots free of duplicates and ensures the find below
    // succeeds.
    if ((entry.apart != 0) == apart) return;
    entry.apart = apart ? 1 : 0;
    if (apart) {
        _apartSlots.push_back(slot);
    } else {
        _apartSlots.erase(std::find(_apartSlots.begin(), _apartSlots.end(), slot));
    }
}

void UnitIndex::SetWaiting(int slot, bool waiting) {
    if (slot < 0 || slot >= Size()) return;
    _EntryOf(slot).waiting = waiting ? 1 : 0;
}

void UnitIndex::SetRecord(int slot, int recordId) {
    if (slot < 0 || slot >= Size()) return;
    int& held = _recordOfSlot[static_cast<std::size_t>(slot)];
    if (held == recordId) return;
    // The old id gives up one holder and is dropped at zero: if two slots hold 7 and one changes
    // to 9, 7 keeps a count of 1.
    if (held != -1 && --_slotsOfRecord[held] == 0) _slotsOfRecord.erase(held);
    held = recordId;
    if (held != -1) ++_slotsOfRecord[held];
}
