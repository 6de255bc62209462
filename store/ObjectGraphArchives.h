#pragma once

// The archives the binary store writes and reads object graphs with. Include this before
// registering a data type with cereal, so that the registration covers both.

#include <cereal/archives/binary.hpp>
#include <cereal/cereal.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/vector.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Error.h"

namespace ObjectGraph {

// A file or payload that does not hold a graph this program wrote. It is an engine error, so an
// entry into game code that meets one logs it and goes on.
class GraphError : public Engine::EngineError {
public:
    using Engine::EngineError::EngineError;
};

// Reads what cereal::BinaryOutputArchive wrote, from bytes in memory, trusting none of them: a
// count larger than the bytes left, a truth value other than 0 or 1, a reference to an object
// not yet read (or still being read, which would make a cycle) or of another type, and nesting
// deeper than kMaxDepth are all refused with a GraphError before anything is allocated for them.
class BoundedInputArchive
    : public cereal::InputArchive<BoundedInputArchive, cereal::AllowEmptyClassElision> {
public:
    static constexpr int kMaxDepth = 64;

    explicit BoundedInputArchive(std::string_view bytes) : InputArchive(this), _bytes(bytes) {}

    std::size_t BytesLeft() const { return _bytes.size() - _at; }

    void loadBinary(void* data, std::size_t size) {
        if (size > BytesLeft()) {
            throw GraphError("it ends inside a value (" + std::to_string(size) + " bytes wanted, " +
                             std::to_string(BytesLeft()) + " left)");
        }
        if (size == 0) {
            return;  // an empty text or list, whose data may be null
        }
        std::memcpy(data, _bytes.data() + _at, size);
        _at += size;
    }

    // Every element of a container takes at least `bytesEach` bytes (one, when nothing more is
    // known), so no honest count exceeds what the bytes left can hold.
    std::uint64_t CheckedCount(std::uint64_t count, std::size_t bytesEach = 1) const {
        if (count > BytesLeft() / bytesEach) {
            throw GraphError("it claims " + std::to_string(count) + " elements with only " +
                             std::to_string(BytesLeft()) + " bytes left" +
                             (bytesEach > 1 ? ", each of at least " + std::to_string(bytesEach) +
                                                  " bytes"
                                            : std::string()));
        }
        return count;
    }

    template <class T>
    void BeginObject(std::uint32_t id, const std::shared_ptr<T>& object) {
        if (++_depth > kMaxDepth) {
            throw GraphError("its objects nest deeper than " + std::to_string(kMaxDepth));
        }
        const auto [at, added] = _objects.try_emplace(id, Shared{object, typeid(T), true});
        if (!added) {
            throw GraphError("it defines object " + std::to_string(id) + " twice");
        }
    }
    void EndObject(std::uint32_t id) {
        --_depth;
        _objects.at(id).loading = false;
    }

    // An object read earlier in the graph, as the T the reference asks for.
    template <class T>
    std::shared_ptr<T> SharedObject(std::uint32_t id) const {
        if (id == 0) {
            return nullptr;
        }
        const auto found = _objects.find(id);
        if (found == _objects.end() || found->second.loading ||
            found->second.type != std::type_index(typeid(T))) {
            throw GraphError("it refers to object " + std::to_string(id) +
                             ", which is not an earlier object of that type");
        }
        return std::static_pointer_cast<T>(found->second.object);
    }

private:
    struct Shared {
        std::shared_ptr<void> object;
        std::type_index type;
        bool loading;
    };

    std::string_view _bytes;
    std::size_t _at = 0;
    int _depth = 0;
    std::map<std::uint32_t, Shared> _objects;
};

template <class T>
requires std::is_arithmetic_v<T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        // Any other byte in a bool is undefined behaviour once read.
        std::uint8_t byte = 0;
        ar.loadBinary(&byte, 1);
        if (byte > 1) {
            throw GraphError("it holds a truth value of " + std::to_string(byte));
        }
        value = byte == 1;
    } else {
        ar.loadBinary(&value, sizeof value);
    }
}

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, cereal::NameValuePair<T>& pair) {
    ar(pair.value);
}

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, cereal::SizeTag<T>& tag) {
    cereal::size_type count = 0;
    ar.loadBinary(&count, sizeof count);
    tag.size = ar.CheckedCount(count);
}

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, cereal::BinaryData<T>& data) {
    ar.loadBinary(data.data, static_cast<std::size_t>(data.size));
}

// The fewest bytes the writer ever writes for one value of T: its size for a number, the count
// for a text or a list, the id for an object reference, one byte for anything else.
template <class T>
inline constexpr std::size_t kMinimumBytes = 1;
template <class T>
requires std::is_arithmetic_v<T>
inline constexpr std::size_t kMinimumBytes<T> = sizeof(T);
template <class C, class Traits, class A>
inline constexpr std::size_t kMinimumBytes<std::basic_string<C, Traits, A>> =
    sizeof(cereal::size_type);
template <class T, class A>
inline constexpr std::size_t kMinimumBytes<std::vector<T, A>> = sizeof(cereal::size_type);
template <class T>
inline constexpr std::size_t kMinimumBytes<std::shared_ptr<T>> = sizeof(std::uint32_t);

// In place of cereal's own: the same bytes, but a count is checked against what its elements
// need before the list is made, so that a snapshot cannot claim more objects than its bytes
// can describe.
template <class T, class A>
requires(!std::is_same_v<T, bool>)
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, std::vector<T, A>& vector) {
    cereal::size_type size = 0;
    ar(cereal::make_size_tag(size));
    vector.resize(static_cast<std::size_t>(ar.CheckedCount(size, kMinimumBytes<T>)));
    if constexpr (std::is_arithmetic_v<T>) {
        ar(cereal::binary_data(vector.data(), vector.size() * sizeof(T)));
    } else {
        for (T& each : vector) {
            ar(each);
        }
    }
}

// In place of cereal's own: the same bytes, with the checks above on object references.
template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar,
                               cereal::memory_detail::PtrWrapper<std::shared_ptr<T>&>& wrapper) {
    std::uint32_t id = 0;
    ar(id);
    if (!(id & cereal::detail::msb_32bit)) {
        wrapper.ptr = ar.SharedObject<T>(id);
        return;
    }
    // The writer numbers objects from 1 and marks the first sight of one with the top bit.
    const std::uint32_t key = id & ~cereal::detail::msb_32bit;
    auto object = std::make_shared<T>();
    ar.BeginObject(key, object);
    ar(*object);
    ar.EndObject(key);
    wrapper.ptr = std::move(object);
}

}  // namespace ObjectGraph

CEREAL_REGISTER_ARCHIVE(ObjectGraph::BoundedInputArchive)
