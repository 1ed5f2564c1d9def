#include "record/regini.h"

#include "platform/files.h"
#include "record/initext.h"
#include "rtl/rtl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

#ifdef Q_OS_WIN
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include <windows.h>
#endif

using rtl::Exception;
using rtl::Format;
using rtl::TryStrToInt;

namespace {

[[noreturn]] void Fail(const char* pattern, const QString& what) {
    throw Exception(Format(rtl::Translated("TRegIniFile", pattern), what.toStdString()));
}

} // namespace

#ifndef Q_OS_WIN
namespace {

// Whether a folder named by these bytes is the folder Qt finds by its name: file names go
// through text, and bytes that are not UTF-8 come back as other bytes, naming a folder no
// one named.
bool NamesItself(const QByteArray& bytes) {
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

} // namespace
#endif

void SettleConfigHome() {
#ifndef Q_OS_WIN
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    if (!configHome.isEmpty() &&
        (!NamesItself(configHome) || QDir::isRelativePath(QFile::decodeName(configHome))))
        qunsetenv("XDG_CONFIG_HOME");
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME") && qEnvironmentVariableIsEmpty("HOME")) {
        // Without it Qt takes the root folder for the home. The user database names the
        // right one; one that is not absolute, or not a name Qt can use, is no better.
        std::vector<char> buffer(16'384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            const QByteArray home(found->pw_dir);
            if (home.startsWith('/') && NamesItself(home))
                qputenv("HOME", home);
        }
    }
#endif
}

TRegIniFile::TRegIniFile(const QString& root) : root_(root) {}

// Writes not yet put into the store go there now, as the platform's settings object does
// when it is released; failures at this point cannot be reported any more.
TRegIniFile::~TRegIniFile() {
#ifndef Q_OS_WIN
    try {
        UpdateFile();
    } catch (const Exception&) {
    }
#endif
}

QString TRegIniFile::KeyOf(const QString& section, const QString& name) {
    QString key = section;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key + QLatin1Char('/') + name;
}

int TRegIniFile::ReadInteger(const QString& section, const QString& name, int defaultValue) {
    QString text = ReadString(section, name, QString());
    if (text.size() > 2 &&
        (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
        text = QLatin1Char('$') + text.mid(2);
    int value = 0;
    if (!TryStrToInt(text.toStdString(), value))
        return defaultValue;
    return value;
}

void TRegIniFile::WriteInteger(const QString& section, const QString& name, int value) {
    WriteString(section, name, QString::number(value));
}

#ifdef Q_OS_WIN

QSettings& TRegIniFile::Settings() {
    if (!settings_)
        settings_ = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") + root_,
                                                QSettings::NativeFormat);
    return *settings_;
}

QString TRegIniFile::FileName() const {
    return const_cast<TRegIniFile*>(this)->Settings().fileName();
}

namespace {

// An open registry key, closed when it goes.
struct KeyDeleter {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyDeleter>;

} // namespace

// Read with the registry's own calls, by the value's type: the platform's settings object
// would turn binary data (and an empty value) into text, so that "58 02 00 00" read as two
// odd characters. Only REG_SZ and REG_EXPAND_SZ are strings; the latter is taken as stored,
// without expanding what it names.
QString TRegIniFile::ReadString(const QString& section, const QString& name,
                                const QString& defaultText) {
    const std::wstring path = (root_ + QLatin1Char('\\') + section).toStdWString();
    HKEY opened = nullptr;
    const LSTATUS status =
        RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &opened);
    if (status == ERROR_FILE_NOT_FOUND)
        return defaultText;
    if (status != ERROR_SUCCESS)
        Fail(kMsgReadFailed, name); // a key that exists but cannot be opened
    const Key key(opened);
    const std::wstring valueName = name.toStdWString();
    std::vector<BYTE> data;
    DWORD type = REG_NONE;
    // The value may grow between asking its size and reading it: asked again then.
    for (int attempt = 0;; ++attempt) {
        DWORD size = 0;
        LSTATUS query =
            RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size);
        if (query == ERROR_FILE_NOT_FOUND)
            return defaultText;
        if (query != ERROR_SUCCESS)
            Fail(kMsgReadFailed, name);
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            Fail(kMsgBadDataType, name);
        data.assign(size, 0);
        query = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, data.data(), &size);
        if (query == ERROR_SUCCESS) {
            data.resize(size);
            break;
        }
        if (query == ERROR_FILE_NOT_FOUND)
            return defaultText;
        if (query != ERROR_MORE_DATA || attempt == 3)
            Fail(kMsgReadFailed, name);
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        Fail(kMsgBadDataType, name);
    // UTF-16 as stored, with or without its closing zero, cut at the first zero character.
    std::u16string text(data.size() / 2, u'\0');
    std::memcpy(text.data(), data.data(), text.size() * 2);
    const std::size_t zero = text.find(u'\0');
    if (zero != std::u16string::npos)
        text.resize(zero);
    return QString::fromStdU16String(text);
}

// The registry takes every write at once; a refusal is either the key that could not be
// created or the value that could not be set.
void TRegIniFile::WriteString(const QString& section, const QString& name, const QString& text) {
    QSettings& settings = Settings();
    settings.setValue(KeyOf(section, name), text);
    if (settings.status() == QSettings::NoError)
        return;
    const qsizetype cut = section.lastIndexOf(QLatin1Char('\\'));
    QString parent = QStringLiteral("HKEY_CURRENT_USER\\") + root_;
    if (cut > 0)
        parent += QLatin1Char('\\') + section.left(cut);
    const QString leaf = section.mid(cut + 1);
    QSettings probe(parent, QSettings::NativeFormat);
    if (!probe.childGroups().contains(leaf, Qt::CaseInsensitive))
        Fail(kMsgCreateKeyFailed, section);
    Fail(kMsgWriteFailed, name);
}

void TRegIniFile::UpdateFile() {
    QSettings& settings = Settings();
    settings.sync();
}

#else

namespace {

// What the record file holds, read without waiting on anything that is not a file.
enum class FileState { Absent, Read, NotAFile, Refused };

FileState ReadRecordFile(const QString& path, QByteArray& bytes) {
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return FileState::Absent; // a dangling link too: the save makes the file it names
    if (info.isDir())
        return FileState::Refused;
    if (!info.isFile())
        return FileState::NotAFile;
    QFile file;
    if (!OpenRegularFile(file, path))
        return FileState::Refused;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? FileState::Read : FileState::Refused;
}

} // namespace

QString TRegIniFile::FileName() const {
    // Where QSettings keeps a user-scope INI file of that organisation and application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + QString::fromUtf8(kRecordOrganization) + QLatin1Char('/') +
           QString::fromUtf8(kRecordApplication) + QStringLiteral(".ini");
}

IniText* TRegIniFile::Loaded() {
    if (!ini_) {
        QByteArray bytes;
        const FileState state = ReadRecordFile(FileName(), bytes);
        if (state == FileState::Refused)
            return nullptr;
        ini_ = std::make_unique<IniText>(IniText::Parse(bytes));
    }
    return ini_.get();
}

QString TRegIniFile::ReadString(const QString& section, const QString& name,
                                const QString& defaultText) {
    const IniText* ini = Loaded();
    // A file that exists but cannot be opened. (A damaged file is read as far as it goes:
    // what cannot be parsed reads as absent; anything that is not a file reads as empty.)
    if (!ini)
        Fail(kMsgReadFailed, name);
    const std::optional<IniText::Value> value = ini->Find(KeyOf(section, name));
    if (!value)
        return defaultText;
    if (value->typed)
        Fail(kMsgBadDataType, name);
    QString text = value->text;
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

void TRegIniFile::WriteString(const QString& section, const QString& name, const QString& text) {
    pending_.push_back({name, KeyOf(section, name), text});
}

void TRegIniFile::UpdateFile() {
    if (pending_.empty())
        return;
    const QString first = pending_.front().name;
    std::vector<Pending> writes;
    writes.swap(pending_); // a refused save is never written later
    // The new file holds what the file holds now, with the writes applied: read afresh, as
    // another copy of the game may have saved since this object read it.
    const QString target = SaveTarget(FileName());
    QByteArray bytes;
    if (ReadRecordFile(target, bytes) != FileState::Read && QFileInfo::exists(target))
        Fail(kMsgWriteFailed, first); // a device, say, is never replaced by a file
    IniText ini = IniText::Parse(bytes);
    for (const Pending& write : writes)
        ini.SetText(write.key, write.text);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!ReplaceFileDurably(target, ini.Serialize()))
        Fail(kMsgWriteFailed, first);
    ini_ = std::make_unique<IniText>(std::move(ini));
}

#endif
