#pragma once

#include <filesystem>
#include <string>

namespace Vitrok::Web {

// The page's data folder: a folder of the module's memory mirrored in the browser's IndexedDB.
// One tab of the browser at a time holds it (a Web Lock); another tab says so and waits. It is
// filled from IndexedDB before the game starts, and every change the game makes to it (a save
// writes a file and renames it into place) is written through to IndexedDB at the end of the
// frame that made it, in one transaction committed at once.
class SaveFolder {
public:
    static constexpr const char* kPath = "/vitrok";

    // After the game's frame, and when the page is hidden or left: sends what changed in the
    // folder since the last look to IndexedDB.
    void FlushChanges();

private:
    // What the folder holds now, as names, sizes and change times; a save changes it.
    std::string Fingerprint() const;

    std::string _flushed;
};

// Waits for the folder's lock, mounts the folder and reads it back from IndexedDB, then calls the
// exported `vitrok_start`.
void MountSaveFolderThenStart();

}  // namespace Vitrok::Web
