/*
 * Moves the whole process into a temporary folder for the object's life, with copies of the *.bmp
 * and *.wav assets in it on request. Objects that overlap must end in reverse order, since each
 * goes back to the directory it found.
 */
#include "tests/support/assetfolder.h"

#include <QFile>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

QString AssetFolder::SourceDir() {
    const QString fromEnv = qEnvironmentVariable("BJ_ASSET_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(BJ_ASSET_DIR) : fromEnv;
}

AssetFolder::AssetFolder(Contents contents) : previous_(QDir::currentPath()) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    if (contents == Contents::Assets) {
        const QDir source(SourceDir());
        const auto names = source.entryList({"*.bmp", "*.wav"}, QDir::Files);
        if (names.isEmpty())
            throw std::runtime_error("no generated assets in " + SourceDir().toStdString());
        for (const QString& name : names)
            QFile::copy(source.filePath(name), dir_.filePath(name));
    }
    QDir::setCurrent(dir_.path());
}

AssetFolder::~AssetFolder() {
    // Runs before dir_ is destroyed, so the process has left the folder by the time it is deleted.
    QDir::setCurrent(previous_);
}

void AssetFolder::Remove(const QString& name) const {
    QFile::remove(File(name));
}

void AssetFolder::MakePipe(const QString& name) const {
    // mkfifo fails on a name that exists, so the file has to go first.
    Remove(name);
#ifdef Q_OS_UNIX
    if (mkfifo(QFile::encodeName(File(name)).constData(), 0600) == 0)
        return;
#endif
    throw std::runtime_error("cannot make a pipe " + name.toStdString());
}

void AssetFolder::Write(const QString& name, const QByteArray& bytes) const {
    QFile f(File(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + name.toStdString());
}
