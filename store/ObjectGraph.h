#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/BinaryObject.h"
#include "store/ObjectGraphArchives.h"

// Object graphs as the binary store and the scene snapshots keep them: cereal's binary form of
// the graph (the payload) inside a frame that is checked whole before cereal reads a byte.
//
//   offset  0  8 bytes   magic "OBJGRAPH"
//           8  4 bytes   format version, little-endian (1)
//          12  8 bytes   payload length, little-endian
//          20 32 bytes   SHA-256 of the payload
//          52            the payload
namespace ObjectGraph {

inline constexpr std::string_view kMagic = "OBJGRAPH";
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderBytes = 52;
// No graph of this program comes near this; reading a larger file whole could exhaust memory.
inline constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// The payload of `root` (which may be null). Throws GraphError for a type never registered.
std::string Serialize(const std::shared_ptr<BinaryObject>& root);
// The graph a payload holds; every byte of it must belong to the graph. Throws GraphError.
std::shared_ptr<BinaryObject> Deserialize(std::string_view payload);

// The payload behind its frame.
std::string Frame(std::string_view payload);
// The payload of a framed file after checking magic, version, length and checksum. Throws
// GraphError naming the first check that fails.
std::string_view Unframe(std::string_view file);

// Serialize and Frame; Unframe and Deserialize.
std::string Write(const std::shared_ptr<BinaryObject>& root);
std::shared_ptr<BinaryObject> Read(std::string_view file);

// Replaces the file at `path` atomically with the framed graph. A file there that could not be
// read (below) is never overwritten: it is moved aside first (DamagedFiles.h), and where it went
// is returned. Throws GraphError for an unregistered type (the file is then left as it was) and
// std::system_error when writing or moving aside fails.
std::optional<std::filesystem::path> WriteFile(const std::filesystem::path& path,
                                               const std::shared_ptr<BinaryObject>& root);
// The graph stored at `path`; no value when no file is there. A file that is not a framed graph
// of registered types, or cannot be read (not a regular file, larger than kMaxFileBytes,
// unreadable), throws GraphError naming the file and the reason. Never blocks.
std::optional<std::shared_ptr<BinaryObject>> ReadFile(const std::filesystem::path& path);

}  // namespace ObjectGraph
