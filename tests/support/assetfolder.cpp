#include "tests/support/assetfolder.h"

#include <QFile>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

QString AssetFolder::sourceDir() {
    const QString fromEnv = qEnvironmentVariable("BJ_ASSET_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(BJ_ASSET_DIR) : fromEnv;
}

AssetFolder::AssetFolder(bool copyAssets) : previous_(QDir::currentPath()) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    if (copyAssets) {
        const QDir source(sourceDir());
        const auto names = source.entryList({"*.bmp", "*.wav"}, QDir::Files);
        if (names.isEmpty())
            throw std::runtime_error("no generated assets in " + sourceDir().toStdString());
        for (const QString& name : names)
            QFile::copy(source.filePath(name), dir_.filePath(name));
    }
    QDir::setCurrent(dir_.path());
}

AssetFolder::~AssetFolder() {
    QDir::setCurrent(previous_);
}

void AssetFolder::remove(const QString& name) const {
    QFile::remove(file(name));
}

void AssetFolder::makePipe(const QString& name) const {
    remove(name);
#ifdef Q_OS_UNIX
    if (mkfifo(QFile::encodeName(file(name)).constData(), 0600) == 0)
        return;
#endif
    throw std::runtime_error("cannot make a pipe " + name.toStdString());
}

void AssetFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + name.toStdString());
}
