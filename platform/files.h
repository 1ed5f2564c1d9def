#pragma once
// Files the program reads and replaces without ever waiting on what is not a file, and
// replaces so that a crash or a power cut leaves the old file or the new one whole.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

// Opens the file for reading if it is a regular file (or a link to one). Anything else is
// left unopened and gives false, like a file that cannot be opened: a pipe without a writer
// would block the open, and a device may never end. What is checked is what is read (the
// file is opened without waiting, then looked at).
bool OpenRegularFile(QFile& file, const QString& fileName);

// Puts bytes in the place of the regular file at path (created if absent), whole or not at
// all: they are written to "<path>.saving" beside it, synced to disk, renamed over the file,
// and the folder is synced after. The file keeps its permissions. A "<path>.saving" left by a
// save cut short is replaced. False, with the file as it was and nothing left beside it, when
// any step fails. path must not be a link (resolve it first, so that the link stays).
bool ReplaceFileDurably(const QString& path, const QByteArray& bytes);

// The file a save through ReplaceFileDurably replaces: the file at path itself, or the file
// its link leads to (its target as written where the link dangles), so that the link stays.
QString SaveTarget(const QString& path);

// The game's own files (its card pictures, sounds and window icon) are opened by a name
// relative to the current folder. Where the current folder lacks one, as when the game is
// started from elsewhere or restored by the session manager, it is taken from the first of
// the game's own folders that has it. None until the program sets them at start.
void SetGameFolders(const QStringList& folders);
// The file to open for such a name: the name itself if the current folder has it, or it is
// absolute; else the file in the first game folder that has it; else the name as given (the
// open then fails, and its message names the file as it was asked for).
QString GameFilePath(const QString& fileName);
