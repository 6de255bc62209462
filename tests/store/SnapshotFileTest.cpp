/*
 * Feeds damaged snapshots to the loader and checks that each is refused with a fitting message
 * while the scene stays as it was. Damage is done at two levels: to the finished file, where the
 * header and checksum catch it, and to the payload, which Bytes builds by hand and Frame then
 * wraps correctly, so that the graph reader has to catch it. One test compares a hand-built
 * payload with the writer's, which ties the hand-built cases to the real format. The last tests
 * cover peak memory and paths that cannot be read as a graph.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Error.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "scenes/sample/SomeSpawner.h"
#include "store/ObjectGraph.h"
#include "store/SaveHandler.h"
#include "tests/store/SnapshotComponents.h"
#include "tests/store/SnapshotFixture.h"

namespace {

using ObjectGraph::GraphError;
using Stowhold::SaveHandler;
using Stowhold::SaveLoadRef;
using Testing::Stash;

// Payload bytes as cereal's binary archive lays them out, for inputs the writer never makes.
struct Bytes {
    std::string data;

    Bytes& U8(std::uint8_t value) {
        data += static_cast<char>(value);
        return *this;
    }
    // Copies the value's memory as it stands, because cereal's plain binary archive also writes
    // numbers in the machine's own byte order.
    Bytes& U32(std::uint32_t value) {
        data.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    Bytes& U64(std::uint64_t value) {
        data.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    // A 64-bit length goes before the characters, so even an empty text takes 8 bytes.
    Bytes& Text(const std::string& text) {
        U64(text.size());
        data += text;
        return *this;
    }
    // The first pointer to a type: a new type id with its name, then a new object id.
    Bytes& NewObject(std::uint32_t typeId, const std::string& name, std::uint32_t objectId) {
        // The top bit marks an id that appears for the first time; later uses write the id bare,
        // and no type name follows.
        return U32(0x80000000u | typeId).Text(name).U32(0x80000000u | objectId);
    }
    Bytes& Null() { return U32(0); }
};

const std::string kSaveData = "Stowhold.SaveHandler+SaveData";
const std::string kStashData = "Testing.StashData";

// A snapshot of one static stash (value 5) and one dynamic object of "Things/A" (value 6).
Bytes ValidPayload() {
    Bytes bytes;
    // The order is that of the snapshot's parts: static entries, template paths, dynamic entries,
    // each list led by a 64-bit count.
    bytes.NewObject(1, kSaveData, 1);
    bytes.U64(1).NewObject(2, kStashData, 2).U32(5).Text("Static");
    bytes.U64(1).Text("Things/A");
    // Type 2 was named by the static stash, so its bare id is enough here; object 3 is new and
    // carries its value and label.
    bytes.U64(1).U32(2).U32(0x80000003u).U32(6).Text("A(Clone)");
    return bytes;
}

// A scene with a registered dynamic object and a static stash, and a valid snapshot of them.
class DamagedSnapshots : public Testing::SnapshotTest {
protected:
    DamagedSnapshots() {
        Engine::GameObject& stored = world.CreateTemplate("A");
        stored.AddComponent<Stash>();
        stored.AddComponent<SaveHandler>().templatePath = "Things/A";
        world.GetResources().Add("Things/A", stored);
        world.LoadScene([this](Engine::World& w) {
            stash = &w.CreateObject("Static").AddComponent<Stash>();
            stash->value = 5;
            w.Instantiate(*w.GetResources().Find("Things/A")).GetComponent<Stash>()->value = 6;
        });
        SaveHandler::SaveScene(world, File(), {*stash});
        valid = Testing::ReadBytes(File());
        // Differs from the saved 5, so that a refused load, which must leave 1, can be told from
        // one that restored the stash.
        stash->value = 1;
    }

    std::string File() const { return (Persistent() / "snapshot.bin").string(); }

    std::size_t Objects() const { return world.Roots().size(); }

    // Loads `file` and expects it refused with `reason`, and nothing changed.
    void ExpectRefused(const std::string& file, const std::string& reason) {
        Testing::WriteBytes(File(), file);
        const std::size_t objects = Objects();
        try {
            SaveHandler::LoadScene(world, File(), {*stash});
            // Not FAIL, which would return here and skip the checks of the scene below.
            ADD_FAILURE() << "loaded";
        } catch (const GraphError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(reason), std::string::npos) << what;
            EXPECT_NE(what.find("snapshot.bin"), std::string::npos) << what;
            EXPECT_NE(what.find("Nothing was changed"), std::string::npos) << what;
        }
        EXPECT_EQ(Objects(), objects) << "no copy made";
        // The count is not reset between the cases of a loop, so one load that got through fails
        // the later cases too.
        EXPECT_EQ(stash->loads, 0);
        EXPECT_EQ(stash->value, 1);
        EXPECT_EQ(SaveHandler::Registry(world).size(), 1u) << "the registry is as it was";
    }

    Stash* stash = nullptr;
    std::string valid;
};

TEST_F(DamagedSnapshots, TheHandBuiltPayloadIsWhatTheWriterWrites) {
    EXPECT_EQ(ObjectGraph::Unframe(valid), ValidPayload().data);
    // The undamaged file loads, so the refusals elsewhere come from the damage and not from the
    // scene.
    SaveHandler::LoadScene(world, File(), {*stash});
    EXPECT_EQ(stash->value, 5);
}

// The file with the byte at `at` changed. Out of line: inlined into the lambdas below, g++ 12
// warns of writes past strings that are long enough.
[[gnu::noinline]] std::string Changed(std::string file, std::size_t at, char mask) {
    file.at(at) ^= mask;
    return file;
}

struct FileDamage {
    const char* name;
    std::function<std::string(std::string)> damage;
    const char* reason;
};

TEST_F(DamagedSnapshots, AFileThatIsNotAnIntactSnapshotIsRefusedBeforeItIsRead) {
    // Byte 8 holds the version: the mask 1 ^ 2 is 3, which turns 1 into 2. A flip at 12 alters the
    // stored length, one at 25 the stored checksum, and one near the end the payload, which the
    // checksum then no longer fits.
    const std::vector<FileDamage> cases = {
        {"empty", [](std::string) { return std::string(); }, "not an object graph file"},
        {"header cut", [](std::string f) { return f.substr(0, 30); }, "not an object graph file"},
        {"foreign",
         [](std::string) { return std::string("Vitrok.Settings:|{\"Vibration\":\"True\"}|"); },
         "not an object graph file"},
        {"other magic", [](std::string f) { return Changed(f, 0, 'O' ^ 'X'); },
         "not an object graph file"},
        {"other version", [](std::string f) { return Changed(f, 8, 1 ^ 2); },
         "format version is 2, not 1"},
        {"payload cut",
         [](std::string f) {
             f.resize(f.size() - 5);
             return f;
         },
         "claims"},
        {"bytes appended", [](std::string f) { return f + "xyz"; }, "claims"},
        {"length lies", [](std::string f) { return Changed(f, 12, 0x40); }, "claims"},
        {"payload byte flipped", [](std::string f) { return Changed(f, f.size() - 3, 0x10); },
         "checksum"},
        {"checksum byte flipped", [](std::string f) { return Changed(f, 25, 0x01); }, "checksum"},
    };
    for (const FileDamage& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.damage(valid), c.reason);
    }
}

struct PayloadDamage {
    const char* name;
    std::function<Bytes()> payload;
    const char* reason;
};

TEST_F(DamagedSnapshots, APayloadThatIsNotAGraphOfOursIsRefusedWithAllItsCountsChecked) {
    const std::vector<PayloadDamage> cases = {
        {"no bytes", [] { return Bytes(); }, "ends inside a value"},
        {"cut in the middle",
         [] {
             Bytes b = ValidPayload();
             // The first object takes 4 + 8 + 29 + 4 = 45 bytes and the count 8; the stash's type
             // id, name length and name reach 82. Cutting at 84 leaves two of the four bytes of
             // its object id.
             b.data.resize(84);  // inside the stash's object id
             return b;
         },
         "ends inside a value"},
        {"bytes after the graph",
         [] {
             Bytes b = ValidPayload();
             b.data += '\0';
             return b;
         },
         "1 bytes follow the end of its graph"},
        {"a type name of 4 GiB",
         [] { return Bytes().U32(0x80000001u).U64(std::uint64_t{1} << 32); },
         "claims 4294967296 elements"},
        {"an unregistered type",
         [] { return Bytes().NewObject(1, "Testing.UnregisteredData", 1).U32(1); },
         "unregistered polymorphic type"},
        {"an unknown type id", [] { return Bytes().U32(7).U32(0x80000001u); },
         "Could not find type id 7"},
        {"the abstract base itself", [] { return Bytes().U32(0x40000000u); },
         "not default constructable"},
        {"a reference to no object", [] { return Bytes().U32(0x80000001u).Text(kSaveData).U32(5); },
         "refers to object 5"},
        {"a snapshot inside itself",
         [] { return Bytes().NewObject(1, kSaveData, 1).U64(1).U32(1).U32(1).U64(0).U64(0); },
         "refers to object 1"},
        {"a reference to an object of another type",
         [] {
             // Two static entries: the first defines object 2 as a stash, the second claims type 1
             // for the same object, so both ids are known and it is the types that clash.
             return Bytes()
                 .NewObject(1, kSaveData, 1)
                 .U64(2)
                 .NewObject(2, kStashData, 2)
                 .U32(1)
                 .Text("")
                 .U32(1)  // a snapshot...
                 .U32(2)  // ...that is the stash read above
                 .U64(0)
                 .U64(0);
         },
         "refers to object 2"},
        {"one object defined twice",
         [] {
             return Bytes()
                 .NewObject(1, kSaveData, 1)
                 .U64(2)
                 .NewObject(2, kStashData, 2)
                 .U32(1)
                 .Text("")
                 .U32(2)
                 .U32(0x80000002u)
                 .U32(1)
                 .Text("")
                 .U64(0)
                 .U64(0);
         },
         "defines object 2 twice"},
        {"snapshots nested 100 deep",
         [] {
             // Each level is a snapshot whose one static entry is the next snapshot. The bytes
             // stop after the last id, yet the expected message is about depth, since the limit of
             // 64 is met before the end.
             Bytes b;
             b.NewObject(1, kSaveData, 1);
             for (std::uint32_t depth = 2; depth <= 100; ++depth) {
                 b.U64(1).U32(1).U32(0x80000000u | depth);
             }
             return b;
         },
         "nest deeper than 64"},
        {"a truth value of 2",
         [] { return Bytes().NewObject(1, "Stowhold.SomeSpawner+MySaveData", 1).U8(2); },
         "truth value of 2"},
        {"more template paths than their bytes can hold",
         [] {
             // Each text needs at least its 8-byte length, so 40 bytes hold at most 5 paths, not
             // 20.
             Bytes b = Bytes().NewObject(1, kSaveData, 1).U64(0).U64(20);
             b.data.append(40, 'x');
             return b;
         },
         "claims 20 elements with only 40 bytes left, each of at least 8 bytes"},
        {"more dynamic objects than their bytes can hold",
         [] {
             // A null pointer takes 4 bytes, so 40 bytes could hold 10 entries; 11 is the first
             // count that cannot fit.
             Bytes b = Bytes().NewObject(1, kSaveData, 1).U64(0).U64(0).U64(11);
             b.data.append(40, '\0');
             return b;
         },
         "claims 11 elements with only 40 bytes left, each of at least 4 bytes"},
        {"more template paths than dynamic objects",
         [] { return Bytes().NewObject(1, kSaveData, 1).U64(0).U64(1).Text("Things/A").U64(0); },
         "1 template paths but 0 dynamic objects"},
    };
    for (const PayloadDamage& c : cases) {
        SCOPED_TRACE(c.name);
        // A frame that is intact, so that only the graph reader stands between the bytes and
        // the scene.
        ExpectRefused(ObjectGraph::Frame(c.payload().data), c.reason);
    }
}

// The peak does not fall when memory is freed, so the difference of two calls also shows a block
// that was allocated and released in between. Linux reports it in KiB.
long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(DamagedSnapshots, AHugeCountIsRefusedWithoutAllocatingForIt) {
    // 2^28 static entries: cereal alone would make 4 GiB of pointers before reading one.
    const long before = PeakKiB();
    // The last value is 2^64 - 1, for which multiplying by an element size would wrap round to
    // another number.
    for (const std::uint64_t count :
         {std::uint64_t{1} << 28, std::uint64_t{1} << 40, ~std::uint64_t{0}}) {
        SCOPED_TRACE(count);
        ExpectRefused(ObjectGraph::Frame(Bytes().NewObject(1, kSaveData, 1).U64(count).data),
                      "elements with only 0 bytes left");
    }
    EXPECT_LT(PeakKiB() - before, 64 * 1024) << "peak memory grew by more than 64 MiB";
}

TEST(ObjectGraphFiles, AFileLargerThanAnyGraphIsNotRead) {
    Testing::TempFolder folder;
    const auto path = folder.Path() / "large.bin";
    {
        std::ofstream out(path, std::ios::binary);
        // Seeking to the limit and writing one byte makes a file one byte over it, without writing
        // the bytes before.
        out.seekp(static_cast<std::streamoff>(ObjectGraph::kMaxFileBytes));
        out.put('\0');
    }
    try {
        ObjectGraph::ReadFile(path);
        FAIL() << "read";
    } catch (const GraphError& error) {
        EXPECT_NE(std::string(error.what()).find("larger than"), std::string::npos);
    }
}

TEST(ObjectGraphFiles, AFolderInPlaceOfTheFileIsNotAGraph) {
    Testing::TempFolder folder;
    // A missing file is an ordinary answer, an empty optional; a folder in its place is an error.
    EXPECT_THROW(ObjectGraph::ReadFile(folder.Path()), GraphError);
    EXPECT_FALSE(ObjectGraph::ReadFile(folder.Path() / "absent").has_value());
}

}  // namespace
