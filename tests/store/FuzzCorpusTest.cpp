#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "tests/store/StoreFixture.h"

namespace {

// Replays the committed fuzz corpus through the checks the fuzz targets run, so that the
// sanitizer build sees every input the fuzzers found worth keeping.
template <class Check>
void Replay(const std::string& target, Check check) {
    const std::filesystem::path folder = std::filesystem::path(VITROK_FUZZ_CORPUS) / target;
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string input = Testing::ReadFile(entry.path());
        EXPECT_EQ(check(input), "") << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0u) << "no corpus in " << folder;
}

TEST(FuzzCorpus, DecryptedTexts) {
    Replay("decrypted_text", Brennock::JsonSS::Fuzz::CheckDecryptedText);
}

TEST(FuzzCorpus, StoreFiles) {
    Replay("store_file", Brennock::JsonSS::Fuzz::CheckStoreFile);
}

TEST(FuzzCorpus, KeyFiles) {
    Replay("key_file", Brennock::JsonSS::Fuzz::CheckKeyFile);
}

TEST(FuzzCorpus, TextsLoadedIntoTheGamesComponents) {
    Replay("loaded_text", Brennock::JsonSS::Fuzz::CheckLoadedText);
}

}  // namespace
