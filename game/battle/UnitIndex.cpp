#include "battle/UnitIndex.h"

#include <algorithm>

namespace {
// Far beyond any battlefield; an x out here shares one list with the non-numbers.
constexpr float kFar = 1.0e6f;
}  // namespace

int UnitIndex::_Bucket(float x) {
    if (!(std::fabs(x) <= kFar)) return kOdd;
    return static_cast<int>(std::floor(x / kBucketWidth));
}

std::vector<int>& UnitIndex::_List(int bucket) {
    if (bucket == kOdd) return _odd;
    if (_buckets.empty()) {
        _first = bucket;
        _buckets.resize(1);
    } else if (bucket < _first) {
        _buckets.insert(_buckets.begin(), static_cast<std::size_t>(_first - bucket), {});
        _first = bucket;
    } else if (bucket >= _first + static_cast<int>(_buckets.size())) {
        _buckets.resize(static_cast<std::size_t>(bucket - _first + 1));
    }
    return _buckets[static_cast<std::size_t>(bucket - _first)];
}

void UnitIndex::_Insert(int slot, int bucket) {
    std::vector<int>& list = _List(bucket);
    _bucketOfSlot[static_cast<std::size_t>(slot)] = bucket;
    _placeOfSlot[static_cast<std::size_t>(slot)] = static_cast<int>(list.size());
    list.push_back(slot);
}

void UnitIndex::_Remove(int slot) {
    std::vector<int>& list = _List(_bucketOfSlot[static_cast<std::size_t>(slot)]);
    const int place = _placeOfSlot[static_cast<std::size_t>(slot)];
    const int last = list.back();
    list[static_cast<std::size_t>(place)] = last;
    _placeOfSlot[static_cast<std::size_t>(last)] = place;
    list.pop_back();
}

void UnitIndex::Add(int slot, float x) {
    if (slot < 0 || slot > Size()) return;
    if (slot < Size()) {
        SetApart(slot, false);
        Moved(slot, x);
        return;
    }
    _bucketOfSlot.push_back(0);
    _placeOfSlot.push_back(0);
    _x.push_back(x);
    _apart.push_back(0);
    _Insert(slot, _Bucket(x));
}

void UnitIndex::Moved(int slot, float to) {
    if (slot < 0 || slot >= Size()) return;
    _x[static_cast<std::size_t>(slot)] = to;
    const int bucket = _Bucket(to);
    if (bucket == _bucketOfSlot[static_cast<std::size_t>(slot)]) return;
    _Remove(slot);
    _Insert(slot, bucket);
}

void UnitIndex::SetApart(int slot, bool apart) {
    if (slot < 0 || slot >= Size() || (_apart[static_cast<std::size_t>(slot)] != 0) == apart) return;
    _apart[static_cast<std::size_t>(slot)] = apart ? 1 : 0;
    if (apart) {
        _apartSlots.push_back(slot);
    } else {
        _apartSlots.erase(std::find(_apartSlots.begin(), _apartSlots.end(), slot));
    }
}
