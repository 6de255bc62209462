#include "web/SaveFolder.h"

#include <emscripten.h>

#include <system_error>

namespace Vitrok::Web {

namespace {

// One write to IndexedDB at a time: a change made while one is on its way is sent after it.
// clang-format off
EM_JS(void, WriteThrough, (), {
    const saves = Module.vitrokSaves =
        Module.vitrokSaves || {flushes : 0, writing : false, again : false};
    if (saves.writing) {
        saves.again = true;
        return;
    }
    saves.writing = true;
    FS.syncfs(
        false, function done(error) {
            if (error) {
                console.error('vitrok: the saves could not be written to IndexedDB: ' + error);
            }
            if (saves.again) {
                saves.again = false;
                FS.syncfs(false, done);
                return;
            }
            saves.writing = false;
            saves.flushes++;
        });
});
// clang-format on

// clang-format off
EM_JS(void, MountThenStart, (const char* folder), {
    const path = UTF8ToString(folder);
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    Module.vitrokSaves = {flushes : 0, writing : false, again : false};
    FS.syncfs(
        true, function(error) {
            if (error) {
                console.error('vitrok: the saves could not be read from IndexedDB: ' + error);
            }
            Module.ccall('vitrok_start', null, [], []);
        });
});
// clang-format on

}  // namespace

std::string SaveFolder::Fingerprint() const {
    std::string fingerprint;
    std::error_code failure;
    for (std::filesystem::recursive_directory_iterator entry(kPath, failure), end;
         !failure && entry != end; entry.increment(failure)) {
        std::error_code ignored;
        const auto size = entry->is_regular_file(ignored) ? entry->file_size(ignored) : 0;
        const auto changed =
            static_cast<long long>(entry->last_write_time(ignored).time_since_epoch().count());
        fingerprint += entry->path().string() + ':' +
                       std::to_string(static_cast<unsigned long long>(size)) + ':' +
                       std::to_string(changed) + '\n';
    }
    return fingerprint;
}

void SaveFolder::FlushChanges() {
    std::string now = Fingerprint();
    if (now != _flushed) {
        _flushed = std::move(now);
        WriteThrough();
    }
}

void MountSaveFolderThenStart() {
    MountThenStart(SaveFolder::kPath);
}

}  // namespace Vitrok::Web
