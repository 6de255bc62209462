#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/SnapshotCheck.h"
#include "tests/store/SnapshotFixture.h"

namespace {

// Replays the committed corpus of the snapshot reader's fuzz target through the check it runs,
// so that the sanitizer build sees every input the fuzzer found worth keeping.
TEST(FuzzCorpus, SnapshotFiles) {
    const std::filesystem::path folder =
        std::filesystem::path(VITROK_FUZZ_CORPUS) / "snapshot_file";
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(ObjectGraph::Fuzz::CheckSnapshotFile(Testing::ReadBytes(entry.path())), "")
            << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0u) << "no corpus in " << folder;
}

}  // namespace
