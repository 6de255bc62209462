#pragma once

#include <cereal/types/polymorphic.hpp>

// The snapshot's data type is registered in store/SnapshotTypes.cpp. Every user of it includes
// this, which keeps that file in the program when it comes from a static library.
CEREAL_FORCE_DYNAMIC_INIT(stowhold_snapshot_types)
