#pragma once
// The lock that a store's every save (read, change, replace) is made under, so that copies
// of the game saving at once each see what the other saved: a lock file beside the store.

#include <QLockFile>
#include <QString>
#include <memory>

// Takes the lock file at path, waiting while the saves of other copies move on (storePath is
// the file they save: a new lock, a new file being written beside it or renamed into place
// shows a save moving on). A lock whose owner process is gone, or that names none, is stale
// and broken; a live owner's lock is never broken for its age (a save held up by a slow disk
// keeps it). Null when the lock cannot even be made (a folder that cannot be written: the
// save then fails as it would without it). Null with unavailable set when the lock is held
// past the wait or can never be taken (something that is not a file stands in its place).
std::unique_ptr<QLockFile> TakeSaveLock(const QString& path, const QString& storePath,
                                        bool& unavailable);
