#pragma once
// A fresh copy of the game's generated pictures and sounds in a temporary folder, made the
// current directory for as long as the object lives, so a test may remove or damage files.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class AssetFolder {
public:
    enum class Contents {
        Assets, // a copy of every generated picture and sound
        Empty,
    };
    explicit AssetFolder(Contents contents = Contents::Assets);
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.filePath(name); }
    void Remove(const QString& name) const;
    void Write(const QString& name, const QByteArray& bytes) const;
    // A named pipe with no writer in place of the file: opening it for reading the usual way
    // blocks for as long as no writer comes. (Unix only.)
    void MakePipe(const QString& name) const;

    // Where the build put the generated assets.
    static QString SourceDir();

private:
    QTemporaryDir dir_;
    QString previous_;
};
