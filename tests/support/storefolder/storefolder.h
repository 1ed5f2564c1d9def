#pragma once
// A fresh, empty record store for one test: the user's configuration folder
// (XDG_CONFIG_HOME, and QSettings' user-scope INI folder) is pointed at a new temporary
// folder, so the record file is <folder>/BJ/record.ini.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class StoreFolder {
public:
    StoreFolder();
    ~StoreFolder();
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    QString Path() const { return dir_.path(); }
    QString RecordFile() const;
    bool RecordExists() const;
    // The file's bytes; empty when it does not exist.
    QByteArray RecordBytes() const;
    // Puts the bytes in place of the record file, creating its folder.
    void WriteRecordFile(const QByteArray& bytes) const;
    // An INI record file with the four values given as raw INI text (nullptr: left out).
    void WriteRecord(const char* money, const char* win, const char* lose, const char* time) const;
    // A value as the file on disk holds it (as text); "<no file>" without a file.
    QString Value(const char* section, const char* name) const;
    // A plain file where the record's folder should be: the store cannot be written, for
    // root as well.
    void BlockFolder() const;

private:
    QTemporaryDir dir_;
    bool hadConfigHome_;
    QByteArray oldConfigHome_;
};

// While alive, no file of the process may grow beyond the given size (writes fail with
// EFBIG instead of raising SIGXFSZ). Holds for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long oldSoft_;
    void (*oldHandler_)(int);
};
