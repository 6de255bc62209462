// The built program and its save files, as a player's machine treats them: killed at any
// moment, started twice on one folder, given a key file it cannot use.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "store/StoreCipher.h"
#include "store/StoreKey.h"

namespace {

namespace fs = std::filesystem;

// The program running headless on a data folder, its output read line by line as it comes.
class Child {
public:
    // Standard output goes into a pipe that Line reads, and standard error goes to the errors
    // file. The words become the argument list after the fixed headless and data folder options.
    Child(const fs::path& dataDir, const std::vector<std::string>& arguments,
          const fs::path& errors) {
        // The argument pointers below point into these strings, so the vector must be complete
        // before they are taken and must live until the spawn call returns.
        std::vector<std::string> words{VITROK_BINARY, "--headless", "--data-dir", dataDir.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        // The spawn call finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        // Opened for appending, so that programs started one after another on the same errors file
        // add to it instead of wiping what an earlier one reported.
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        EXPECT_EQ(posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its own write end. While it stayed open, the pipe would never
        // report its end after the program died, and Line would wait out its full patience.
        close(pipeEnds[1]);
        _output = pipeEnds[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // A failed ASSERT leaves a test early, with the program still running. It is killed and reaped
    // here; one that was already waited for has _pid at -1 and is left alone.
    ~Child() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            Wait();
        }
        close(_output);
    }

    // The next whole line of output; none when the output ends or nothing comes in time.
    std::optional<std::string> Line(std::chrono::milliseconds patience) {
        // The deadline is fixed once, so output that trickles in without a newline cannot stretch
        // the wait.
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (true) {
            // Lines already buffered are handed out before the clock is looked at. One read may
            // bring several lines, and each call takes off just the first.
            if (const std::size_t end = _pending.find('\n'); end != std::string::npos) {
                std::string line = _pending.substr(0, end);
                _pending.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // A closed pipe also ends the poll; the read then gives 0. An unfinished last line
            // stays in _pending and is not returned.
            pollfd ready{_output, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char buffer[512];
            const ssize_t got = read(_output, buffer, sizeof buffer);
            if (got <= 0) {
                return std::nullopt;
            }
            _pending.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Call it before Wait only: afterwards _pid is -1, which kill takes as a whole group of
    // processes and not as this one.
    void Signal(int signal) { kill(_pid, signal); }

    // The exit status, or 128 + the signal that ended it.
    int Wait() {
        // Blocks until the program has ended, and reaps it. A program ended by SIGKILL, signal 9,
        // gives 128 + 9 = 137, which cannot be mistaken for a small exit status.
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t _pid = -1;
    int _output = -1;
    // Bytes read from the pipe that have not yet been returned as a line.
    std::string _pending;
};

// The level the record in the folder holds, read with the folder's key file; none without one.
std::optional<int> StoredLevel(const fs::path& folder) {
    // No record is an ordinary state, as after a kill in the very first level, so it is not
    // reported as a failure.
    if (!fs::exists(folder / "ldata.data")) {
        return std::nullopt;
    }
    const Brennock::JsonSS::CipherSettings settings = Brennock::JsonSS::ParseKeyFile(
        Testing::ReadWhole(folder / "store.key"), folder / "store.key");
    const std::optional<std::string> text =
        Brennock::JsonSS::DecryptStoreText(Testing::ReadWhole(folder / "ldata.data"), settings);
    std::smatch level;
    // A record that does not decrypt, or lacks the level, fails the test here as well as returning
    // none. Otherwise the caller's value_or(0) would make it look like a fresh folder.
    if (!text || !std::regex_search(*text, level, std::regex(R"re("_currentLevel":"(\d+)")re"))) {
        ADD_FAILURE() << "the record cannot be read";
        return std::nullopt;
    }
    return std::stoi(level[1]);
}

TEST(SavedCareer, AKillAtAnyMomentLosesAtMostTheLevelBeingPlayed) {
    const Testing::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    // A fixed seed repeats the same game seeds, level counts and delays in each run of the test;
    // where in a level the kill lands still depends on the machine's speed.
    std::mt19937 random(20240501);
    int stored = 0;
    int won = 0;  // victories reported by every run
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The data folder is outside the loop, so each round carries on from the save that the
        // killed program before it left.
        Child career(data,
                     {"--autoplay", "--levels", "1000", "--seed", std::to_string(random() % 1000)},
                     folder.Path() / "errors.txt");
        // Killed after a few levels, or in the first, at a moment somewhere within a level.
        const int levels = static_cast<int>(random() % 5);
        int victories = 0;
        for (int level = 0; level < levels; ++level) {
            const std::optional<std::string> line = career.Line(std::chrono::seconds(60));
            ASSERT_TRUE(line) << "the career stopped reporting levels";
            victories += line->find(": victory in") != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
        career.Signal(SIGKILL);
        // Every line it wrote before it died, up to the end of its output: a level is saved
        // before its line is written.
        while (const std::optional<std::string> line = career.Line(std::chrono::seconds(10))) {
            // Lines still in the pipe outlive the program that wrote them. Leaving them uncounted
            // would make victories too low and the upper bound below too strict.
            victories += line->find(": victory in") != std::string::npos;
        }
        EXPECT_EQ(career.Wait(), 128 + SIGKILL);
        won += victories;

        const int now = StoredLevel(data).value_or(0);
        EXPECT_GE(now, stored) << "the stored level went back";
        // With 4 stored before and 3 victories reported, 6, 7 and 8 are accepted. 8 is the case
        // where a further win was saved but the kill came before its line was written.
        EXPECT_GE(now, stored + victories - 1) << "more than the level being played was lost";
        EXPECT_LE(now, stored + victories + 1);
        stored = now;
    }
    // One level may be missing for each of the ten rounds, so the total may lag behind the
    // reported wins by ten at most.
    EXPECT_GE(stored, won - 10);
    EXPECT_GT(won, 0) << "no level was won: the check proves nothing";
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos)
            << "a kill left a file that could not be read: " << entry.path();
    }
}

TEST(SavedCareer, ASecondProgramOnTheFolderIsRefusedAndTheFirstSavesAsItEnds) {
    const Testing::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    Child first(data, {"--autoplay", "--levels", "1000", "--seed", "3"},
                folder.Path() / "first.txt");
    // The first line shows that the first program is up and playing on the folder. Starting the
    // second one sooner would leave open which of them gets it.
    ASSERT_TRUE(first.Line(std::chrono::seconds(60))) << "the first program plays";

    const Testing::ProgramRun second = Testing::RunVitrok(
        {"--headless", "--autoplay", "--levels", "1", "--data-dir", data.string()}, folder.Path());
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.errors, "vitrok: another copy of the game is running on the data folder '" +
                                 data.string() +
                                 "': close it first, or give this one another folder with "
                                 "--data-dir\n");
    EXPECT_TRUE(second.output.empty());

    // Unlike SIGKILL above, this signal lets the program end in its own way: status 0 and a
    // readable record are expected.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << Testing::ReadWhole(folder.Path() / "first.txt");
    EXPECT_TRUE(StoredLevel(data));
    const Testing::ProgramRun third = Testing::RunVitrok(
        {"--headless", "--autoplay", "--levels", "1", "--data-dir", data.string()}, folder.Path());
    EXPECT_EQ(third.status, 0) << third.errors << ": the folder is free again";
}

TEST(SavedCareer, AKeyFileThatCannotBeUsedEndsTheProgramWithAFailureAndTouchesNoSave) {
    const Testing::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    // This run creates the record and the key file that the rest of the test works on.
    ASSERT_EQ(Testing::RunVitrok(
                  {"--headless", "--autoplay", "--levels", "1", "--data-dir", data.string()},
                  folder.Path())
                  .status,
              0);
    const std::string record = Testing::ReadWhole(data / "ldata.data");
    fs::remove(data / "store.key");
    // Opening a FIFO for reading normally blocks until somebody writes to it, so a program that
    // opened the key without checking its type would hang here instead of failing.
    ASSERT_EQ(mkfifo((data / "store.key").c_str(), 0600), 0);

    const Testing::ProgramRun run = Testing::RunVitrok(
        {"--headless", "--autoplay", "--levels", "1", "--data-dir", data.string()}, folder.Path());
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = run.ErrorLines();
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match at the start only, so this checks how the last
    // error line begins and leaves the rest of its wording free.
    EXPECT_EQ(lines.back().rfind("vitrok: The store's key file '" + (data / "store.key").string() +
                                     "' cannot be read: it is a FIFO, not a regular file. Put the "
                                     "key file that was made with the save files back",
                                 0),
              0u)
        << lines.back();
    // The record must be the same byte for byte, and the FIFO must still be there: the program may
    // not put a fresh key in its place, since that could not open the old record.
    EXPECT_EQ(Testing::ReadWhole(data / "ldata.data"), record);
    EXPECT_TRUE(fs::is_fifo(data / "store.key"));
}

}  // namespace
