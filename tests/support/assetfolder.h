#pragma once
// A fresh copy of the game's generated pictures and sounds in a temporary folder, made the
// current directory for as long as the object lives, so a test may remove or damage files.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class AssetFolder {
public:
    // With copyAssets false the folder starts empty.
    explicit AssetFolder(bool copyAssets = true);
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void remove(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    // A named pipe with no writer in place of the file: opening it for reading the usual way
    // blocks for as long as no writer comes. (Unix only.)
    void makePipe(const QString& name) const;

    // Where the build put the generated assets.
    static QString sourceDir();

private:
    QTemporaryDir dir_;
    QString previous_;
};
