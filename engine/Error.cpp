/*
 * Makes a type name readable for error messages and falls back to the mangled text when demangling
 * fails.
 */
#include "engine/Error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string DemangledName(const char* mangled) {
    int status = 0;
    // The ABI call allocates with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace Engine
