/*
 * Points the configuration folder at a temporary one and reads or writes the record file there
 * directly, so a test can prepare a store and see what reached the disk. FileSizeLimit lowers a
 * limit of the whole process to make writes fail. The destructors put back the environment
 * variable, the limit and the signal handler, so nested objects must end in reverse order.
 */
#include "tests/support/storefolder/storefolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

StoreFolder::StoreFolder()
    : hadConfigHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
      oldConfigHome_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    // For what the tests read and write through QSettings themselves.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
}

StoreFolder::~StoreFolder() {
    // qgetenv gives an empty array for an unset variable as for an empty one, so the flag decides
    // between restoring and removing it.
    if (hadConfigHome_)
        qputenv("XDG_CONFIG_HOME", oldConfigHome_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString StoreFolder::RecordFile() const {
    return dir_.filePath(QStringLiteral("BJ/record.ini"));
}

bool StoreFolder::RecordExists() const {
    return QFile::exists(RecordFile());
}

QByteArray StoreFolder::RecordBytes() const {
    QFile file(RecordFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void StoreFolder::WriteRecordFile(const QByteArray& bytes) const {
    QDir(dir_.path()).mkpath(QStringLiteral("BJ"));
    QFile file(RecordFile());
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void StoreFolder::WriteRecord(const char* money, const char* win, const char* lose,
                              const char* time) const {
    // Values go in unescaped, so a test can write malformed ones. An empty string still writes its
    // key; only nullptr omits it.
    QByteArray ini = "[BJ]\n";
    if (lose)
        ini += QByteArray("Lose\\Lose=") + lose + "\n";
    if (money)
        ini += QByteArray("Money\\Money=") + money + "\n";
    if (time)
        ini += QByteArray("Time\\Time=") + time + "\n";
    if (win)
        ini += QByteArray("Win\\Win=") + win + "\n";
    WriteRecordFile(ini);
}

QString StoreFolder::Value(const char* section, const char* name) const {
    // QSettings keeps what it has read of a file, and what it has yet to write, in memory
    // shared by every object on that path; a copy under a new name shows the disk alone.
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath(QStringLiteral("copy.ini"));
    if (!QFile::copy(RecordFile(), copy))
        return QStringLiteral("<no file>");
    QSettings settings(copy, QSettings::IniFormat);
    QString key = QString::fromUtf8(section);
    // Section "BJ\Money" with name "Money" becomes the key BJ/Money/Money, which the file holds as
    // Money\Money under [BJ].
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return settings.value(key + QLatin1Char('/') + QString::fromUtf8(name)).toString();
}

void StoreFolder::BlockFolder() const {
    QFile file(dir_.filePath(QStringLiteral("BJ")));
    // Opening fails if BJ is already a folder, so block it before any record is written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder\n");
}

FileSizeLimit::FileSizeLimit(long bytes) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    oldSoft_ = static_cast<unsigned long long>(limit.rlim_cur);
    // Only the soft limit drops; the hard one stays, so the destructor may raise it again without
    // privileges.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(oldSoft_);
    // The limit goes back before the handler, so SIGXFSZ stays ignored while the low limit holds.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler_);
}
