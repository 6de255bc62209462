#pragma once

// The mark on a public field that the JSON field store writes and restores:
// `type.Field("_coins", &PlayerStats::_coins).Public().Mark<Saveable>()`.
struct Saveable {};
