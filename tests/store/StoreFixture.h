/*
 * Gives each store test its own world and temporary folder, so saves written by one test cannot
 * reach another. The constructor points the world at the folder and hands it the shared password
 * and IV before the test body runs. Tests then reach the saved files through PathOf with ReadFile
 * or WriteFile, and check logged problems through the counters.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "store/JsonSS.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZoneGuard.h"

namespace Testing {

inline const std::string kPassword = "Test0Password123";

// The bytes run from 0xA0 to 0xAF, so each call yields the same IV.
inline std::array<std::uint8_t, 16> TestIv() {
    std::array<std::uint8_t, 16> iv{};
    for (std::size_t i = 0; i < iv.size(); ++i) {
        iv[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    return iv;
}

inline Brennock::JsonSS::CipherSettings TestSettings() {
    return {kPassword, TestIv()};
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, just
// as an empty file does.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the content can be read back as
    // soon as the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A fresh world whose persistent data folder is a fresh temporary folder, a silent log, and
// the test cipher settings.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        world.GetApplication().SetPersistentDataPath(folder.Path());
        world.GetLog().SetSink({});
        Brennock::JsonSS::JsonSS::SetCipherSettings(world, kPassword, TestIv());
    }

    std::filesystem::path PathOf(const std::string& id) const {
        return folder.Path() / (id + ".data");
    }
    std::size_t Errors(std::string_view text) {
        return world.GetLog().Count(Engine::LogLevel::Error, text);
    }
    std::size_t Warnings(std::string_view text) {
        return world.GetLog().Count(Engine::LogLevel::Warning, text);
    }
    std::size_t AllErrors() { return world.GetLog().Messages(Engine::LogLevel::Error).size(); }
    std::size_t AllWarnings() { return world.GetLog().Messages(Engine::LogLevel::Warning).size(); }

    // Declared before the world, so it is destroyed after it.
    TempFolder folder;
    Engine::World world;
};

}  // namespace Testing
