#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine {

// A configuration error inside the game: an empty or destroyed reference, an index outside its
// container, a missing setting. The engine catches it at every entry into game code, logs it
// with the component that raised it, and abandons that one call.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The demangled name of a C++ type, for error messages.
std::string DemangledName(const char* mangled);

template <class T>
std::string TypeNameOf() {
    return DemangledName(typeid(T).name());
}

// Checked element access: a bad index is an engine error naming what was indexed.
template <class Container>
decltype(auto) At(Container& container, std::ptrdiff_t index, std::string_view what) {
    const auto size = static_cast<std::ptrdiff_t>(container.size());
    if (index < 0 || index >= size) {
        throw EngineError(std::string(what) + ": index " + std::to_string(index) +
                          " is outside 0.." + std::to_string(size - 1));
    }
    return container[static_cast<std::size_t>(index)];
}

}  // namespace Engine
