/*
 * Saves object graphs under a name through BinnarySS, loads them back and compares the result,
 * including null roots, shared children and replaced files. The tests share the fixture's world,
 * whose application decides the data folder, and most of them save first so that the load has a
 * file to read. Failure shows in two ways: a rejected name is logged and the call returns, while
 * an unregistered type, an unwritable folder or a damaged file throws Engine::EngineError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Error.h"
#include "engine/platform/Application.h"
#include "store/BinnarySS.h"
#include "store/DamagedFiles.h"
#include "store/ObjectGraph.h"
#include "tests/store/SnapshotComponents.h"
#include "tests/store/SnapshotFixture.h"

namespace {

using Testing::GraphNode;
using Testing::StashData;

class BinaryStore : public Testing::SnapshotTest {};

// The values strain a lossy format: a number beyond the 32-bit integer range, text with a two-byte
// UTF-8 character, a newline and quotes, and a float close to the largest one. The null between
// two children of different types makes both position and type matter. The round-trip test repeats
// these literals, so change both together.
std::shared_ptr<GraphNode> SampleGraph() {
    auto root = std::make_shared<GraphNode>();
    root->number = -2.5e10;
    root->flag = true;
    root->text = "wurzel \xC3\xA4 \n\"quoted\"";
    root->samples = {0.1f, -0.0f, 3.4e38f};
    auto stash = std::make_shared<StashData>();
    stash->value = -7;
    stash->label = "stash";
    auto leaf = std::make_shared<GraphNode>();
    leaf->text = "leaf";
    root->children = {stash, nullptr, leaf};
    return root;
}

// A name that was never saved is an ordinary outcome: null comes back and no error is logged.
TEST_F(BinaryStore, LoadBeforeAnySaveGivesNothing) {
    EXPECT_EQ(BinnarySS::Load(world, "nothing"), nullptr);
    EXPECT_EQ(AllErrors(), 0u);
}

TEST_F(BinaryStore, LoadGivesBackAnEqualGraphOfTheSameTypes) {
    BinnarySS::Save(world, "graph", SampleGraph());

    const auto root = std::dynamic_pointer_cast<GraphNode>(BinnarySS::Load(world, "graph"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->number, -2.5e10);
    EXPECT_TRUE(root->flag);
    EXPECT_EQ(root->text, "wurzel \xC3\xA4 \n\"quoted\"");
    EXPECT_EQ(root->samples, (std::vector<float>{0.1f, -0.0f, 3.4e38f}));
    ASSERT_EQ(root->children.size(), 3u);
    // The cast gives null when the child came back as another type, so the assertion below checks
    // the type and guards the dereferences after it.
    const auto stash = std::dynamic_pointer_cast<StashData>(root->children[0]);
    ASSERT_NE(stash, nullptr) << "the child keeps its own type";
    EXPECT_EQ(stash->value, -7);
    EXPECT_EQ(stash->label, "stash");
    EXPECT_EQ(root->children[1], nullptr) << "an absent entry stays absent";
    const auto leaf = std::dynamic_pointer_cast<GraphNode>(root->children[2]);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->text, "leaf");
    EXPECT_TRUE(leaf->children.empty());
}

TEST_F(BinaryStore, AnObjectReachedTwiceComesBackAsOneObject) {
    auto root = std::make_shared<GraphNode>();
    auto shared = std::make_shared<StashData>();
    shared->value = 5;
    root->children = {shared, shared};
    BinnarySS::Save(world, "shared", root);

    const auto back = std::dynamic_pointer_cast<GraphNode>(BinnarySS::Load(world, "shared"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->children.size(), 2u);
    EXPECT_NE(back->children[0], nullptr);
    // Comparing shared_ptr values compares addresses, so two equal copies would fail here. The
    // null check above keeps two lost children from passing as one object.
    EXPECT_EQ(back->children[0], back->children[1]);
}

TEST_F(BinaryStore, ANullRootIsStoredAndComesBackNull) {
    BinnarySS::Save(world, "empty", nullptr);
    // A load gives null both for a stored null and for a missing file, so the file itself has to
    // be looked for.
    EXPECT_TRUE(std::filesystem::exists(Data() / "empty.data"));
    EXPECT_EQ(BinnarySS::Load(world, "empty"), nullptr);
    EXPECT_EQ(AllErrors(), 0u);
}

TEST_F(BinaryStore, FilesGoToTheDataFolderNotThePersistentOne) {
    BinnarySS::Save(world, "where", std::make_shared<StashData>());
    EXPECT_TRUE(std::filesystem::exists(Data() / "where.data"));
    EXPECT_FALSE(std::filesystem::exists(Persistent() / "where.data"));
    EXPECT_EQ(BinnarySS::FilePath(world, "where"), Data() / "where.data");
}

TEST_F(BinaryStore, ASaveReplacesTheEarlierGraph) {
    auto first = std::make_shared<StashData>();
    first->value = 1;
    BinnarySS::Save(world, "again", first);
    // The second graph has another root type than the first, so a load that still found the old
    // one would fail the cast.
    auto second = std::make_shared<GraphNode>();
    second->text = "second";
    BinnarySS::Save(world, "again", second);

    const auto back = std::dynamic_pointer_cast<GraphNode>(BinnarySS::Load(world, "again"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text, "second");
}

TEST_F(BinaryStore, AnUnregisteredTypeIsRefusedAndTheOldFileStays) {
    auto kept = std::make_shared<StashData>();
    kept->value = 11;
    BinnarySS::Save(world, "id", kept);
    const std::string before = Testing::ReadBytes(Data() / "id.data");

    auto root = std::make_shared<GraphNode>();
    // The unregistered object hangs below a registered root, so the refusal depends on the
    // children too, not just on the root's type. The byte comparison then shows that the failed
    // save left the earlier file untouched.
    root->children = {std::make_shared<Testing::UnregisteredData>()};
    EXPECT_THROW(BinnarySS::Save(world, "id", root), Engine::EngineError);
    EXPECT_EQ(Testing::ReadBytes(Data() / "id.data"), before);
    // Here the unregistered object is the root and no earlier file exists, so a refused save must
    // not leave a new one behind.
    EXPECT_THROW(BinnarySS::Save(world, "fresh", std::make_shared<Testing::UnregisteredData>()),
                 Engine::EngineError);
    EXPECT_FALSE(std::filesystem::exists(Data() / "fresh.data"));
}

TEST_F(BinaryStore, AFolderThatCannotBeWrittenIsAnEngineError) {
    // Two levels of this path are absent, and the save reports that instead of creating them.
    world.GetApplication().SetDataPath(folder.Path() / "missing" / "folder");
    EXPECT_THROW(BinnarySS::Save(world, "id", std::make_shared<StashData>()), Engine::EngineError);
}

struct BadIdentifier {
    const char* name;
    // A std::string carries its own length, so an identifier can contain a zero byte.
    std::string id;
};

// PrintToStringParamName builds the test names from this output, so the names must be unique and
// made of characters that a test name allows.
void PrintTo(const BadIdentifier& sample, std::ostream* out) {
    *out << sample.name;
}

// GetParam needs a parameterized fixture, which plain TEST_F tests cannot use, so these tests have
// their own beside BinaryStore.
class Identifiers : public Testing::SnapshotTest,
                    public ::testing::WithParamInterface<BadIdentifier> {};

TEST_P(Identifiers, OnlyPlainFileNamesAreUsed) {
    const std::string& id = GetParam().id;
    BinnarySS::Save(world, id, std::make_shared<StashData>());
    // The error count runs on through the test: one after the refused save, two after the refused
    // load.
    EXPECT_EQ(Errors("is not a plain file name: nothing was read or written"), 1u);
    EXPECT_EQ(BinnarySS::Load(world, id), nullptr);
    EXPECT_EQ(Errors("is not a plain file name: nothing was read or written"), 2u);
    EXPECT_TRUE(std::filesystem::is_empty(Data()));
    EXPECT_TRUE(std::filesystem::is_empty(Persistent()));
    // The emptiness checks look inside the two folders only, so a file that climbed out of them is
    // looked for separately.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "escape.data"));
}

// The explicit length 3 keeps the zero byte and the b after it. Without it the string would end at
// "a", which is a plain name.
INSTANTIATE_TEST_SUITE_P(BinaryStore, Identifiers,
                         ::testing::Values(BadIdentifier{"Empty", ""}, BadIdentifier{"Dot", "."},
                                           BadIdentifier{"DotDot", ".."},
                                           BadIdentifier{"UpAFolder", "../escape"},
                                           BadIdentifier{"InAFolder", "a/b"},
                                           BadIdentifier{"UpABackslash", "..\\escape"},
                                           BadIdentifier{"WithANul", std::string("a\0b", 3)}),
                         ::testing::PrintToStringParamName());

TEST_F(BinaryStore, ADamagedFileIsAnEngineErrorNamingIt) {
    BinnarySS::Save(world, "broken", std::make_shared<StashData>());
    std::string bytes = Testing::ReadBytes(Data() / "broken.data");
    // Flipping one bit of the last byte changes the content but not the length, so the damage has
    // to be found by the checksum rather than by a short read. The changed bytes are kept for
    // comparison with the copy set aside later.
    bytes[bytes.size() - 1] ^= 0x01;
    Testing::WriteBytes(Data() / "broken.data", bytes);
    try {
        BinnarySS::Load(world, "broken");
        FAIL() << "a damaged file loaded";
    } catch (const Engine::EngineError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("broken.data"), std::string::npos) << what;
        EXPECT_NE(what.find("checksum"), std::string::npos) << what;
    }

    // Saving again keeps the damaged file aside rather than overwriting it, and says where.
    auto fresh = std::make_shared<StashData>();
    fresh->value = 4;
    BinnarySS::Save(world, "broken", fresh);
    const std::vector<std::filesystem::path> copies =
        Brennock::JsonSS::DamagedCopies(Data() / "broken.data");
    // Stops the test before copies[0] is read from an empty list.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Testing::ReadBytes(copies[0]), bytes);
    EXPECT_EQ(Errors("moved to '" + copies[0].string() + "'"), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<StashData>(BinnarySS::Load(world, "broken"))->value, 4);
}

}  // namespace
