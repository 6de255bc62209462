/*
 * Turns a graph of BinaryObject into a framed file and back, each half being a chain of small
 * steps. Writing serializes the root, frames the bytes and replaces the file; reading takes the
 * bytes from disk, checks the frame and only then lets cereal build objects. Failures in the bytes
 * surface as GraphError, and WriteFile relies on that: it reads the old file through ReadFile to
 * decide whether it must be moved aside before the replacement.
 */
#include "store/ObjectGraph.h"

#include <openssl/evp.h>

#include <array>
#include <exception>
#include <sstream>
#include <system_error>

#include <cereal/types/polymorphic.hpp>

#include "store/AtomicFile.h"
#include "store/DamagedFiles.h"
#include "store/RegularFile.h"

namespace ObjectGraph {

namespace {

using Digest = std::array<unsigned char, 32>;

Digest Checksum(std::string_view bytes) {
    Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size()) {
        throw GraphError("SHA-256 is not available");
    }
    return digest;
}

template <class Number>
void PutLittleEndian(std::string& out, Number value) {
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Each byte goes through unsigned char first: a plain char of 0x80 may be negative, and widening
// it would set all the higher bits of the result. The widening to Number comes before the shift,
// so that byte 7 of a 64-bit value can move up by 56.
template <class Number>
Number GetLittleEndian(std::string_view bytes) {
    Number value = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        value |= static_cast<Number>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return value;
}

std::string Damaged(const std::filesystem::path& path, std::string_view reason) {
    return "The object graph file '" + path.string() +
           "' cannot be loaded: " + std::string(reason) + ". Nothing was changed.";
}

// Whether the file at `path` is missing or holds a graph of registered types.
bool IsReadable(const std::filesystem::path& path) {
    // A missing file makes ReadFile return without throwing, so it counts as readable and nothing
    // is moved aside for it. Exceptions other than GraphError pass through and end WriteFile
    // before it writes.
    try {
        ReadFile(path);
        return true;
    } catch (const GraphError&) {
        return false;
    }
}

}  // namespace

std::string Serialize(const std::shared_ptr<BinaryObject>& root) {
    std::ostringstream stream(std::ios::binary);
    try {
        cereal::BinaryOutputArchive archive(stream);
        archive(root);
    } catch (const cereal::Exception& error) {
        throw GraphError(std::string("the graph cannot be written: ") + error.what());
    }
    return std::move(stream).str();
}

std::shared_ptr<BinaryObject> Deserialize(std::string_view payload) {
    std::shared_ptr<BinaryObject> root;
    try {
        BoundedInputArchive archive(payload);
        archive(root);
        // Leftover bytes mean the payload is not exactly one graph, even if the part read made
        // sense.
        if (archive.BytesLeft() != 0) {
            throw GraphError(std::to_string(archive.BytesLeft()) +
                             " bytes follow the end of its graph");
        }
    } catch (const GraphError&) {
        throw;
    } catch (const std::exception& error) {
        // cereal's own refusals: an unregistered type name, an unknown type id, no relation to
        // BinaryObject.
        throw GraphError(error.what());
    }
    return root;
}

// A payload of 10 bytes gives a file of 8 + 4 + 8 + 32 + 10 = 62 bytes.
std::string Frame(std::string_view payload) {
    std::string file(kMagic);
    PutLittleEndian<std::uint32_t>(file, kFormatVersion);
    PutLittleEndian<std::uint64_t>(file, payload.size());
    const Digest digest = Checksum(payload);
    file.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    file.append(payload);
    return file;
}

// The result is a view into `file`, so the caller's bytes must outlive it.
std::string_view Unframe(std::string_view file) {
    // The size test comes first because the fixed offsets below need a whole header.
    if (file.size() < kHeaderBytes || file.substr(0, kMagic.size()) != kMagic) {
        throw GraphError("it is not an object graph file");
    }
    const auto version = GetLittleEndian<std::uint32_t>(file.substr(8, 4));
    if (version != kFormatVersion) {
        throw GraphError("its format version is " + std::to_string(version) + ", not " +
                         std::to_string(kFormatVersion));
    }
    const auto length = GetLittleEndian<std::uint64_t>(file.substr(12, 8));
    const std::string_view payload = file.substr(kHeaderBytes);
    // Exact equality refuses both a cut file and one with bytes added: a file of 100 bytes must
    // claim 48.
    if (length != payload.size()) {
        throw GraphError("it claims " + std::to_string(length) + " bytes of data but holds " +
                         std::to_string(payload.size()));
    }
    const Digest digest = Checksum(payload);
    if (file.substr(20, digest.size()) !=
        std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size())) {
        throw GraphError("its checksum does not match its data");
    }
    return payload;
}

std::string Write(const std::shared_ptr<BinaryObject>& root) {
    return Frame(Serialize(root));
}

std::shared_ptr<BinaryObject> Read(std::string_view file) {
    return Deserialize(Unframe(file));
}

std::optional<std::filesystem::path> WriteFile(const std::filesystem::path& path,
                                               const std::shared_ptr<BinaryObject>& root) {
    // The whole file is made before the old one is touched.
    const std::string file = Write(root);
    std::optional<std::filesystem::path> aside;
    if (!IsReadable(path)) {
        aside = Brennock::JsonSS::SetAside(path);
    }
    Brennock::JsonSS::WriteFileAtomically(path, file);
    return aside;
}

// An empty optional means no file, while an optional holding a null pointer is a stored null root;
// callers must test the two separately.
std::optional<std::shared_ptr<BinaryObject>> ReadFile(const std::filesystem::path& path) {
    const Brennock::JsonSS::FileContents file =
        Brennock::JsonSS::ReadRegularFile(path, kMaxFileBytes);
    if (file.Missing()) {
        return std::nullopt;
    }
    if (file.Unreadable()) {
        throw GraphError(Damaged(path, file.problem));
    }
    try {
        return Read(file.bytes);
    } catch (const GraphError& problem) {
        throw GraphError(Damaged(path, problem.what()));
    }
}

}  // namespace ObjectGraph
