#pragma once

#include <filesystem>
#include <string>

namespace Vitrok::Web {

// The page's data folder: a folder of the module's memory mirrored in the browser's IndexedDB.
// It is filled from IndexedDB before the game starts, and every change the game makes to it (a
// save writes a file and renames it into place) is written through to IndexedDB at the end of
// the frame that made it, one write at a time.
class SaveFolder {
public:
    static constexpr const char* kPath = "/vitrok";

    // After the game's frame: sends what changed in the folder since the last look to IndexedDB.
    void FlushChanges();

private:
    // What the folder holds now, as names, sizes and change times; a save changes it.
    std::string Fingerprint() const;

    std::string _flushed;
};

// Mounts the folder and reads it back from IndexedDB, then calls the exported `vitrok_start`.
void MountSaveFolderThenStart();

}  // namespace Vitrok::Web
