#pragma once

// Private to the physics layer.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Engine {
class Collider;
}

namespace Engine::detail {

// The pairs of colliders touching, keyed by their two ids, kept from one physics step to the
// next so that a step costs a look-up for each pair it finds and a walk over the table, and
// only what changed is sorted: a crowd keeps most of its tens of thousands of pairs from one
// step to the next. A step marks every pair it finds touching; the pairs it did not mark have
// parted. Keys are never 0.
class TouchingPairs {
public:
    struct Pair {
        std::uint64_t key = 0;  // 0 for an empty slot
        Collider* a = nullptr;  // the two sides as the latest step found them
        Collider* b = nullptr;
        std::uint32_t seen = 0;  // the step that last marked it
        bool trigger = false;
    };

    enum class Mark {
        Continued,  // touching in the last step too, in the same way
        Entered,    // not touching in the last step
        Changed,    // touching in the last step, but the other way (a trigger pair then, or not)
    };

    // Starts a step: pairs it does not mark have parted by its end.
    void BeginStep() { ++_stamp; }
    // Marks a pair touching in this step; marking it twice in one step changes nothing more. A
    // pair that changed is given as the last step left it in `previous`.
    Mark Touch(std::uint64_t key, Collider* a, Collider* b, bool trigger, Pair* previous = nullptr);
    // Files a pair as touching in the last step, unless the table holds it already: a pair whose
    // touching is kept elsewhere hands itself over here when it goes.
    void Keep(std::uint64_t key, Collider* a, Collider* b, bool trigger);
    // Takes a pair that touched in the last step out of the table, for it is kept elsewhere
    // from now on: Entered when the table had none, Changed when it touched the other way then
    // (given in `previous`), Continued otherwise.
    Mark Take(std::uint64_t key, bool trigger, Pair* previous = nullptr);
    // Takes the pairs this step did not mark out of the table, into `parted`, in no order.
    void EndStep(std::vector<Pair>& parted);
    // Forgets the pairs of the colliders with these ids, which may be gone, without a word.
    void Forget(const std::unordered_set<std::uint32_t>& ids);

    std::size_t Size() const { return _count; }

private:
    std::size_t Home(std::uint64_t key) const;
    std::size_t SlotOf(std::uint64_t key) const;  // where it is, or the empty slot to put it
    void Erase(std::uint64_t key);
    void Resize(std::size_t capacity);

    std::vector<Pair> _slots;  // open addressing with linear probes; a power of two long
    std::size_t _count = 0;
    int _shift = 64;
    std::uint32_t _stamp = 0;
};

}  // namespace Engine::detail
