#include "web/SaveFolder.h"

#include <emscripten.h>

#include <system_error>

namespace Vitrok::Web {

namespace {

// The folder's side in the page, Module.vitrokSaves: the lock, the mount, and the write-through.
//
// One tab at a time holds the folder, by a Web Lock named after it: two tabs writing the same
// save files would each overwrite what the other saved. A tab that finds it held says so on the
// page (Module.onFolderHeld) and starts only once the other tab has gone. The lock goes with the
// tab however it ends.
//
// A write-through is one IndexedDB transaction made at once, from what the folder holds now and
// what the page last sent (`stored`, path to change time), and committed at once: the last one, in
// a page that is being closed or reloaded, must not wait for a reply before it is sent.
// Transactions on the store run in the order they were made, so a later write cannot be overtaken
// by an earlier one. A write that fails is said on the console; what IndexedDB holds is then read
// again, and the next write sends all that differs.
// clang-format off
EM_JS(void, MountThenStart, (const char* folder), {
    const path = UTF8ToString(folder);
    const saves = Module.vitrokSaves = {
        path : path, mount : null, db : null, stored : null, again : false,
        writing : 0, flushes : 0, held : false
    };
    const localTimes = function() {
        let times = null;
        IDBFS.getLocalSet(saves.mount, function(error, local) {
            if (error) {
                console.error('vitrok: the saves folder cannot be read: ' + error);
                return;
            }
            times = {};
            Object.keys(local.entries).forEach(function(name) {
                times[name] = local.entries[name].timestamp.getTime();
            });
        });
        return times;
    };
    const readStored = function() {
        saves.stored = null;
        IDBFS.getRemoteSet(saves.mount, function(error, remote) {
            saves.stored = {};
            if (error) {
                console.error('vitrok: what IndexedDB holds could not be read: ' + error);
                return;
            }
            Object.keys(remote.entries).forEach(function(name) {
                saves.stored[name] = remote.entries[name].timestamp.getTime();
            });
            if (saves.again) {
                saves.again = false;
                saves.write();
            }
        });
    };
    saves.write = function() {
        if (!saves.db) {
            return;
        }
        if (!saves.stored) {
            saves.again = true;
            return;
        }
        const now = localTimes();
        if (!now) {
            return;
        }
        const changed = Object.keys(now).filter(function(name) {
            return saves.stored[name] !== now[name];
        });
        const gone = Object.keys(saves.stored).filter(function(name) { return !(name in now); });
        if (changed.length === 0 && gone.length === 0) {
            return;
        }
        let transaction = null;
        try {
            transaction = saves.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            saves.writing++;
            transaction.oncomplete = function() {
                saves.writing--;
                saves.flushes++;
            };
            transaction.onabort = function() {
                saves.writing--;
                console.error('vitrok: the saves could not be written to IndexedDB: ' +
                              transaction.error);
                readStored();
            };
            const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
            // Folders before the files in them; files before the folders they leave.
            changed.sort().forEach(function(name) {
                IDBFS.loadLocalEntry(name, function(error, entry) {
                    if (error) {
                        console.error('vitrok: ' + name + ' cannot be saved to IndexedDB: ' + error);
                        return;
                    }
                    store.put(entry, name);
                    saves.stored[name] = now[name];
                });
            });
            gone.sort().reverse().forEach(function(name) {
                store.delete(name);
                delete saves.stored[name];
            });
            if (transaction.commit) {
                transaction.commit();
            }
        } catch (error) {
            console.error('vitrok: the saves could not be written to IndexedDB: ' + error);
            // An abort reads back what IndexedDB holds; without a transaction to abort, so does this.
            try {
                transaction.abort();
            } catch (notActive) {
                readStored();
            }
        }
    };
    const start = function() {
        FS.mkdir(path);
        saves.mount = FS.mount(IDBFS, {}, path).mount;
        FS.syncfs(true, function(error) {
            if (error) {
                console.error('vitrok: the saves could not be read from IndexedDB: ' + error);
            }
            saves.db = IDBFS.dbs[path] || null;
            saves.stored = localTimes() || {};
            Module.ccall('vitrok_start', null, [], []);
        });
    };
    if (!navigator.locks) {
        console.warn('vitrok: this browser cannot lock the saves to one tab; play in one tab only');
        start();
        return;
    }
    const lock = 'vitrok ' + path;
    // Held until the page goes.
    const hold = function() { return new Promise(function() {}); };
    navigator.locks.request(lock, {ifAvailable : true}, function(free) {
        if (free) {
            start();
            return hold();
        }
        saves.held = true;
        if (Module.onFolderHeld) {
            Module.onFolderHeld(true);
        }
        return navigator.locks.request(lock, function() {
            saves.held = false;
            if (Module.onFolderHeld) {
                Module.onFolderHeld(false);
            }
            start();
            return hold();
        });
    });
});
// clang-format on

EM_JS(void, WriteThrough, (), { Module.vitrokSaves.write(); });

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
