#include "store/DamagedFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include "store/AtomicFile.h"

namespace Brennock::JsonSS {

namespace {

constexpr std::string_view kMark = ".damaged-";

std::string Prefix(const std::filesystem::path& path) {
    return path.filename().string() + std::string(kMark);
}

bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The stamp of a copy and the number that tells copies of one second apart (1 for the first).
std::pair<std::string, int> OrderOf(std::string_view tail) {
    const std::size_t dash = tail.find('-', tail.find('-') + 1);
    if (dash == std::string_view::npos) {
        return {std::string(tail), 1};
    }
    int number = 0;
    std::from_chars(tail.data() + dash + 1, tail.data() + tail.size(), number);
    return {std::string(tail.substr(0, dash)), number};
}

std::filesystem::path FreeName(const std::filesystem::path& path, std::string_view stamp) {
    const std::filesystem::path first = path.string() + std::string(kMark) + std::string(stamp);
    std::filesystem::path name = first;
    for (int number = 2; Exists(name); ++number) {
        name = first.string() + "-" + std::to_string(number);
    }
    return name;
}

void RemoveOldest(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> copies = DamagedCopies(path);
    if (copies.size() <= kKeptDamagedCopies) {
        return;
    }
    copies.resize(copies.size() - kKeptDamagedCopies);
    std::error_code ignored;
    for (const std::filesystem::path& copy : copies) {
        std::filesystem::remove(copy, ignored);
    }
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& path) {
    const std::string prefix = Prefix(path);
    std::vector<std::pair<std::pair<std::string, int>, std::filesystem::path>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) {
            found.emplace_back(OrderOf(std::string_view(name).substr(prefix.size())), entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> copies;
    for (auto& [order, copy] : found) {
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::filesystem::path SetAside(const std::filesystem::path& path, std::string_view stamp) {
    const std::filesystem::path aside = FreeName(path, stamp);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(),
                                "Cannot move '" + path.string() + "' aside");
    }
    RemoveOldest(path);
    try {
        SyncFolder(FolderOf(path));
    } catch (const std::system_error&) {
        // The copy is made; the write that follows syncs the folder again and reports.
    }
    return aside;
}

}  // namespace Brennock::JsonSS

namespace Brennock::JsonSS {

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::filesystem::path SetAside(const std::filesystem::path& path) {
    return SetAside(path, LocalTimeStamp());
}

}  // namespace Brennock::JsonSS
