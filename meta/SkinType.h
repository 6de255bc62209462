#pragma once

#include <cstdint>
#include <string>

namespace Vitrok {

// The nine character skins.
enum class SkinType : std::int32_t { S1 = 0, S2, S3, S4, S5, S6, S7, S8, S9 };

inline constexpr int kSkinTypeCount = 9;

// The name of the value: "S1" to "S9".
inline std::string SkinName(SkinType skin) {
    return "S" + std::to_string(static_cast<int>(skin) + 1);
}

}  // namespace Vitrok
