/*
 * Reads and writes whole files as raw bytes and gives each snapshot test its own world and
 * folders. The constructor makes both folders before the world is pointed at them, so a test can
 * save at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "store/SaveHandler.h"
#include "tests/support/TempFolder.h"

namespace Testing {

inline std::string ReadBytes(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file on
    // return.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// A fresh world (with its own empty snapshot registry) whose persistent and data folders are
// fresh temporary folders, with a silent log.
class SnapshotTest : public ::testing::Test {
protected:
    SnapshotTest() {
        std::filesystem::create_directories(Persistent());
        std::filesystem::create_directories(Data());
        world.GetApplication().SetPersistentDataPath(Persistent());
        world.GetApplication().SetDataPath(Data());
        world.GetLog().SetSink({});
    }

    std::filesystem::path Persistent() const { return folder.Path() / "persistent"; }
    std::filesystem::path Data() const { return folder.Path() / "data"; }

    std::size_t Errors(std::string_view text) {
        return world.GetLog().Count(Engine::LogLevel::Error, text);
    }
    std::size_t AllErrors() { return world.GetLog().Messages(Engine::LogLevel::Error).size(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }

    // Declared before world and so destroyed after it: the folders still exist while the world is
    // torn down.
    TempFolder folder;
    Engine::World world;
};

}  // namespace Testing
