#pragma once

#include <cstdint>

namespace Vitrok {

// The nine character skins.
enum class SkinType : std::int32_t { S1 = 0, S2, S3, S4, S5, S6, S7, S8, S9 };

inline constexpr int kSkinTypeCount = 9;

}  // namespace Vitrok
