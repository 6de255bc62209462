#pragma once

#include <cstdint>

#include "engine/platform/DateTime.h"

namespace Brennock::JsonSS {

// The store's 64-bit form of a date and time. Bits 0 to 61 hold ticks, bits 62 and 63 the
// kind: an unspecified time is its ticks, a universal time its ticks plus 2^62, a local time
// its universal ticks (plus 2^62 when negative) with bit 63 set.
std::int64_t ToBinary(const Engine::DateTime& value);

// The value back; a local one is given the machine's offset at that universal instant. Throws
// ConversionError when the ticks lie outside year 1 to year 9999.
Engine::DateTime FromBinary(std::int64_t binary);

}  // namespace Brennock::JsonSS
