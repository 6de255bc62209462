#include "engine/physics/TouchingPairs.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Engine::detail {

namespace {

constexpr std::size_t kSmallest = 64;

}  // namespace

std::size_t TouchingPairs::Home(std::uint64_t key) const {
    // Fibonacci hashing: the two ids are often close to each other and to other pairs' ids.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift);
}

std::size_t TouchingPairs::SlotOf(std::uint64_t key) const {
    const std::size_t mask = _slots.size() - 1;
    std::size_t at = Home(key);
    while (_slots[at].key != 0 && _slots[at].key != key) {
        at = (at + 1) & mask;
    }
    return at;
}

TouchingPairs::Mark TouchingPairs::Touch(std::uint64_t key, Collider* a, Collider* b, bool trigger,
                                         Pair* previous) {
    if ((_count + 1) * 2 > _slots.size()) {
        Resize(std::max(kSmallest, _slots.size() * 2));
    }
    Pair& pair = _slots[SlotOf(key)];
    if (pair.key == 0) {
        pair = {key, a, b, _stamp, trigger};
        ++_count;
        return Mark::Entered;
    }
    if (pair.seen == _stamp) {
        return Mark::Continued;
    }
    const Pair before = std::exchange(pair, {key, a, b, _stamp, trigger});
    if (before.trigger == trigger) {
        return Mark::Continued;
    }
    if (previous) {
        *previous = before;
    }
    return Mark::Changed;
}

void TouchingPairs::Keep(std::uint64_t key, Collider* a, Collider* b, bool trigger) {
    if ((_count + 1) * 2 > _slots.size()) {
        Resize(std::max(kSmallest, _slots.size() * 2));
    }
    Pair& pair = _slots[SlotOf(key)];
    if (pair.key == 0) {
        pair = {key, a, b, _stamp - 1, trigger};
        ++_count;
    }
}

TouchingPairs::Mark TouchingPairs::Take(std::uint64_t key, bool trigger, Pair* previous) {
    if (_slots.empty()) {
        return Mark::Entered;
    }
    const Pair& pair = _slots[SlotOf(key)];
    if (pair.key == 0) {
        return Mark::Entered;
    }
    const Pair before = pair;
    Erase(key);
    if (before.trigger == trigger) {
        return Mark::Continued;
    }
    if (previous) {
        *previous = before;
    }
    return Mark::Changed;
}

void TouchingPairs::EndStep(std::vector<Pair>& parted) {
    parted.clear();
    for (const Pair& pair : _slots) {
        if (pair.key != 0 && pair.seen != _stamp) {
            parted.push_back(pair);
        }
    }
    for (const Pair& pair : parted) {
        Erase(pair.key);
    }
    // A crowd that has thinned out is not walked at its largest for ever.
    if (_slots.size() > kSmallest * 16 && _count * 8 < _slots.size()) {
        Resize(_slots.size() / 4);
    }
}

void TouchingPairs::Forget(const std::unordered_set<std::uint32_t>& ids) {
    std::vector<std::uint64_t> forgotten;
    for (const Pair& pair : _slots) {
        const auto first = static_cast<std::uint32_t>(pair.key >> 32);
        const auto second = static_cast<std::uint32_t>(pair.key & 0xffffffffu);
        if (pair.key != 0 && (ids.contains(first) || ids.contains(second))) {
            forgotten.push_back(pair.key);
        }
    }
    for (const std::uint64_t key : forgotten) {
        Erase(key);
    }
}

// Takes a pair out and moves the pairs after it in its run back towards their homes, so that
// every pair stays reachable from its home without marks for removed slots.
void TouchingPairs::Erase(std::uint64_t key) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t hole = SlotOf(key);
    if (_slots[hole].key == 0) {
        return;
    }
    for (std::size_t at = (hole + 1) & mask; _slots[at].key != 0; at = (at + 1) & mask) {
        const std::size_t home = Home(_slots[at].key);
        // The pair at `at` may fill the hole unless its home lies after the hole, up to `at`.
        const bool homeBetween =
            hole <= at ? (home > hole && home <= at) : (home > hole || home <= at);
        if (!homeBetween) {
            _slots[hole] = _slots[at];
            hole = at;
        }
    }
    _slots[hole] = {};
    --_count;
}

void TouchingPairs::Resize(std::size_t capacity) {
    std::vector<Pair> old = std::exchange(_slots, std::vector<Pair>(capacity));
    _shift = 64 - std::countr_zero(capacity);
    for (const Pair& pair : old) {
        if (pair.key != 0) {
            _slots[SlotOf(pair.key)] = pair;
        }
    }
}

}  // namespace Engine::detail
