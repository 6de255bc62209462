#pragma once

#include <string>
#include <string_view>

namespace ObjectGraph::Fuzz {

// Runs bytes through the reader of snapshot and binary store files twice: as a whole file, and
// as the payload of an intact frame (which a fuzzer would otherwise never get past the
// checksum). The reader may only refuse with a GraphError; whatever it accepts must be written
// and read back to the same bytes. Returns what went wrong, or the empty text. Crashes,
// sanitizer reports, hangs and large allocations are findings too.
std::string CheckSnapshotFile(std::string_view bytes);

}  // namespace ObjectGraph::Fuzz
