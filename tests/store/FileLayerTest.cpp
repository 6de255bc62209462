/*
 * Runs the store's file helpers against real files in a temporary folder: reading with a size
 * limit, moving damaged files aside, locking the folder and creating a file atomically. Reading is
 * driven by a table that pairs a way of putting something at a path with the state and problem
 * expected for it. The other tests follow one path or folder through a sequence of calls, where
 * each step relies on what the one before left on disk. They need POSIX calls such as mkfifo, fork
 * and chmod.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/AtomicFile.h"
#include "store/DamagedFiles.h"
#include "store/FolderLock.h"
#include "store/RegularFile.h"
#include "tests/store/StoreFixture.h"

namespace {

using Brennock::JsonSS::DamagedCopies;
using Brennock::JsonSS::FileContents;
using Brennock::JsonSS::FolderLock;
using Brennock::JsonSS::ReadRegularFile;
using Brennock::JsonSS::SetAside;
using Testing::ReadFile;
using Testing::WriteFile;

// ---- Reading --------------------------------------------------------------------------------

struct Found {
    std::string name;
    // Gets a path in a fresh folder where nothing exists yet, and puts the thing under test there.
    std::function<void(const std::filesystem::path&)> make;
    FileContents::State state;
    std::string problem;  // part of the problem, for Unreadable
};

// The sizes are tied to the limit of 100 bytes that the test passes to ReadRegularFile: 100
// characters must be read, 101 refused. Change one and the other has to follow.
std::vector<Found> ThingsAtThePath() {
    using State = FileContents::State;
    return {
        {"nothing", [](const std::filesystem::path&) {}, State::Missing, ""},
        {"an empty file", [](const std::filesystem::path& p) { WriteFile(p, ""); }, State::Read,
         ""},
        {"a file at the limit",
         [](const std::filesystem::path& p) { WriteFile(p, std::string(100, 'x')); }, State::Read,
         ""},
        {"a file one byte over the limit",
         [](const std::filesystem::path& p) { WriteFile(p, std::string(101, 'x')); },
         State::Unreadable, "larger than 100 bytes"},
        {"a sparse file of 2 GB",
         [](const std::filesystem::path& p) {
             WriteFile(p, "");
             // Grows the file to 2,147,483,648 bytes without writing them, so a reader has to
             // refuse it by its size, not after loading it.
             std::filesystem::resize_file(p, std::uintmax_t{2} << 30);
         },
         State::Unreadable, "larger than"},
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         State::Unreadable, "a FIFO, not a regular file"},
        {"a link to /dev/zero",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         State::Unreadable, "a character device"},
        {"a link to /dev/urandom",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/urandom", p); },
         State::Unreadable, "a character device"},
        {"a link to nothing",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("gone", p); },
         State::Unreadable, "a link to nothing"},
        {"a link to a file",
         [](const std::filesystem::path& p) {
             WriteFile(p.string() + ".real", "linked");
             // The link's target is a bare file name, which is resolved against the link's own
             // folder: "file" points at "file.real" beside it.
             std::filesystem::create_symlink(p.filename().string() + ".real", p);
         },
         State::Read, ""},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         State::Unreadable, "a folder"},
    };
}

TEST(RegularFile, OnlyRegularFilesWithinTheLimitAreReadAndNothingBlocks) {
    for (const Found& found : ThingsAtThePath()) {
        Testing::TempFolder folder;
        const std::filesystem::path path = folder.Path() / "file";
        // A failed ASSERT inside a maker returns from that lambda alone, so the checks below still
        // run for the entry.
        found.make(path);
        const auto started = std::chrono::steady_clock::now();
        const FileContents contents = ReadRegularFile(path, 100);
        // A plain open of a FIFO for reading waits for a writer, and /dev/zero never ends. The
        // time is compared after the call returns, so a call that blocks for good shows as a hung
        // test.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
            << found.name;
        EXPECT_EQ(contents.state, found.state) << found.name;
        EXPECT_NE(contents.problem.find(found.problem), std::string::npos)
            << found.name << ": " << contents.problem;
        if (contents.Read()) {
            std::error_code ignored;
            // For a link the expected bytes are those of its target, which canonical resolves.
            EXPECT_EQ(contents.bytes, ReadFile(std::filesystem::canonical(path, ignored)))
                << found.name;
        } else {
            EXPECT_TRUE(contents.bytes.empty()) << found.name;
        }
    }
}

TEST(RegularFile, AFileWithoutReadPermissionIsUnreadable) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    Testing::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "file";
    WriteFile(path, "secret");
    // Mode 0 takes the read permission from the owner as well, so the system refuses the file to
    // the process that made it.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const FileContents contents = ReadRegularFile(path, 100);
    EXPECT_TRUE(contents.Unreadable());
    EXPECT_EQ(contents.problem, "Permission denied");
}

// ---- Moving aside ---------------------------------------------------------------------------

TEST(DamagedFiles, AFileIsMovedAsideUnderItsNameAndTimeAndAFewCopiesAreKept) {
    Testing::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "ldata.data";
    // Its stamp is older than all those below, so pruning that ignored the file's name would
    // remove this copy first.
    WriteFile(folder.Path() / "sdata.data.damaged-20240101-000000", "another file's copy");

    // Stamps 0 and 1 are equal, and so are 3 and 4, which makes the second of each pair need the
    // suffix -2.
    const std::vector<std::string> stamps = {"20240501-120000", "20240501-120000",
                                             "20240502-090000", "20240503-101010",
                                             "20240503-101010"};
    std::vector<std::filesystem::path> asides;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        WriteFile(path, "damaged " + std::to_string(i));
        asides.push_back(SetAside(path, stamps[i]));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // The first two copies have been pruned by now. Their returned paths still tell which names
    // they were given.
    EXPECT_EQ(asides[0].filename(), "ldata.data.damaged-20240501-120000");
    EXPECT_EQ(asides[1].filename(), "ldata.data.damaged-20240501-120000-2") << "the same second";
    EXPECT_EQ(asides[2].filename(), "ldata.data.damaged-20240502-090000");
    EXPECT_EQ(asides[4].filename(), "ldata.data.damaged-20240503-101010-2");

    // The newest three are kept, oldest first; other files' copies are not this file's.
    const std::vector<std::filesystem::path> kept = DamagedCopies(path);
    EXPECT_EQ(kept, (std::vector<std::filesystem::path>{asides[2], asides[3], asides[4]}));
    EXPECT_EQ(ReadFile(kept[2]), "damaged 4");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "sdata.data.damaged-20240101-000000"));
}

TEST(DamagedFiles, LinksAndFifosAreMovedThemselvesAndWhatTheyPointAtIsLeftAlone) {
    Testing::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "ldata.data";
    std::filesystem::create_symlink("/dev/zero", path);
    const std::filesystem::path aside = SetAside(path);
    EXPECT_TRUE(std::filesystem::is_symlink(aside));
    EXPECT_EQ(std::filesystem::read_symlink(aside), "/dev/zero");
    // The name is free again because the link itself was moved, so mkfifo can succeed here.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(std::filesystem::status(SetAside(path)).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(DamagedCopies(path).size(), 2u);
    // A path with nothing at it is an error for the caller, not a silent success.
    EXPECT_THROW(SetAside(folder.Path() / "missing.data"), std::system_error);
}

// ---- The folder lock ------------------------------------------------------------------------

TEST(FolderLock, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    Testing::TempFolder folder;
    std::string problem;
    std::optional<FolderLock> first = FolderLock::Acquire(folder.Path(), problem);
    ASSERT_TRUE(first) << problem;

    // The refusal has to work inside one process too. Plain fcntl record locks belong to the
    // process and would let this second call through, so they cannot be enough alone.
    std::optional<FolderLock> second = FolderLock::Acquire(folder.Path(), problem);
    EXPECT_FALSE(second);
    EXPECT_NE(problem.find("another copy of the game is running on the data folder '" +
                           folder.Path().string() + "'"),
              std::string::npos)
        << problem;

    // Another process is refused too, and takes the lock once the holder lets it go.
    const auto childTakes = [&folder] {
        const pid_t child = fork();
        if (child == 0) {
            std::string ignored;
            // _exit skips destructors and exit handlers, so the child neither cleans up the
            // parent's folder nor runs the test program's shutdown. Its lock goes when the process
            // ends, which the Acquire after the second childTakes() relies on.
            _exit(FolderLock::Acquire(folder.Path(), ignored) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal counts as not having taken the lock.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(childTakes());
    first.reset();
    EXPECT_TRUE(childTakes());
    EXPECT_TRUE(FolderLock::Acquire(folder.Path(), problem));

    EXPECT_FALSE(FolderLock::Acquire(folder.Path() / "missing", problem));
    EXPECT_NE(problem.find("cannot make the lock file"), std::string::npos) << problem;
}

// ---- Writing --------------------------------------------------------------------------------

TEST(AtomicFile, CreatingAFileNeverReplacesOneThatIsThere) {
    Testing::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "store.key";
    EXPECT_TRUE(Brennock::JsonSS::CreateFileAtomically(path, "first"));
    EXPECT_FALSE(Brennock::JsonSS::CreateFileAtomically(path, "second"));
    EXPECT_EQ(ReadFile(path), "first");
    std::size_t files = 0;
    // Counts what both calls left behind, the refused one included.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no temporary file is left";
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask keeps the permission bits alone: the owner may read and write, others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
