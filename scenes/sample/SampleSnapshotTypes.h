#pragma once

#include <cereal/types/polymorphic.hpp>

// The sample's data types are registered in SampleSnapshotTypes.cpp. Every user of one of them
// includes this, which keeps that file in the program when it comes from a static library.
CEREAL_FORCE_DYNAMIC_INIT(stowhold_sample_types)
