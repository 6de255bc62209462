#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace Testing {

struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;

    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        std::istringstream stream(errors);
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The environment for a child that opens a window. Under the leak checker the GL drivers' own
// allocations, which SDL unloads at exit, cannot be told from ours; the in-process display tests
// keep the drivers loaded and check our leaks there, so the child skips the check.
inline std::vector<std::string> WindowedEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable(*entry);
        if (variable.starts_with("ASAN_OPTIONS=")) {
            variable += ":detect_leaks=0";
        }
        variables.push_back(std::move(variable));
    }
    return variables;
}

// Runs the built program with `arguments`, its output and errors caught in files of `folder`;
// with `environment`, in that environment instead of this one's.
inline ProgramRun RunVitrok(const std::vector<std::string>& arguments,
                            const std::filesystem::path& folder,
                            std::vector<std::string> environment = {}) {
    std::vector<std::string> words{VITROK_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const std::string out = (folder / "stdout.txt").string();
    const std::string err = (folder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    ProgramRun run;
    char** const childEnvironment = environment.empty() ? environ : envp.data();
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), childEnvironment) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = ReadWhole(out);
    run.errors = ReadWhole(err);
    return run;
}

}  // namespace Testing
