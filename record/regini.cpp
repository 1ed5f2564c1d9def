#include "regini.h"

#include "rtl.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

namespace {

[[noreturn]] void Fail(const char* pattern, const QString& what) {
    throw Exception(Format(pattern, what.toStdString()));
}

} // namespace

void IgnoreInvalidConfigHome() {
#ifndef Q_OS_WIN
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!home.isEmpty() && QDir::isRelativePath(home))
        qunsetenv("XDG_CONFIG_HOME");
#endif
}

TRegIniFile::TRegIniFile(const QString& root) : root_(root) {}

// Writes not yet put into the store go there now, as the platform's settings object does
// when it is released; failures at this point cannot be reported any more.
TRegIniFile::~TRegIniFile() = default;

QSettings& TRegIniFile::Settings() {
    if (!settings_) {
#ifdef Q_OS_WIN
        settings_ = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") + root_,
                                                QSettings::NativeFormat);
#else
        // The user's own configuration file stands for the whole of the root key.
        settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QString::fromUtf8(kRecordOrganization),
                                                QString::fromUtf8(kRecordApplication));
        // Never fall back to rewriting the file in place: that could leave half a record.
        settings_->setAtomicSyncRequired(true);
#endif
    }
    return *settings_;
}

QString TRegIniFile::KeyOf(const QString& section, const QString& name) {
    QString key = section;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key + QLatin1Char('/') + name;
}

QString TRegIniFile::FileName() const {
    return const_cast<TRegIniFile*>(this)->Settings().fileName();
}

QString TRegIniFile::ReadString(const QString& section, const QString& name,
                                const QString& defaultText) {
    QSettings& settings = Settings();
    // A file that exists but cannot be opened. (A damaged file is read as far as it goes:
    // what cannot be parsed reads as absent.)
    if (settings.status() == QSettings::AccessError)
        Fail(kMsgReadFailed, name);
    const QString key = KeyOf(section, name);
    if (!settings.contains(key))
        return defaultText;
    // The file store marks other types ("@Variant(...)", "@ByteArray(...)", a comma list
    // and so on); the registry gives numbers and multi-strings their own types.
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString)
        Fail(kMsgBadDataType, name);
    QString text = value.toString();
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return text;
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

void TRegIniFile::WriteString(const QString& section, const QString& name, const QString& text) {
    const QString key = KeyOf(section, name);
    QSettings& settings = Settings();
    const bool existed = settings.contains(key);
    pending_.push_back({name, key, text, existed, existed ? settings.value(key) : QVariant()});
    settings.setValue(key, text);
}

void TRegIniFile::RevertPending() {
    QSettings& settings = Settings();
    for (auto it = pending_.crbegin(); it != pending_.crend(); ++it) {
        if (it->existed)
            settings.setValue(it->key, it->before);
        else
            settings.remove(it->key);
    }
    pending_.clear();
}

void TRegIniFile::UpdateFile() {
    if (pending_.empty())
        return;
    QSettings& settings = Settings();
    // The save puts a new file in the record's place. A link to a regular file is followed
    // (the target is replaced, the link stays); anything else that is not a regular file, a
    // device, say, is never replaced by it.
    const QFileInfo record(settings.fileName());
    if (record.exists() && !record.isFile()) {
        const QString first = pending_.front().name;
        RevertPending();
        Fail(kMsgWriteFailed, first);
    }
    settings.sync();
    bool stored = settings.status() == QSettings::NoError;
    if (settings.status() == QSettings::FormatError) {
        // The file was damaged when it was read, and from then on the object reports only
        // that. Whether the new file went to disk shows in a fresh look: a saved file is
        // whole again and holds the new values.
        settings_.reset();
        QSettings& fresh = Settings();
        fresh.allKeys();
        stored = fresh.status() == QSettings::NoError;
        QMap<QString, QString> last;
        for (const Pending& write : pending_)
            last.insert(write.key, write.text);
        for (auto it = last.cbegin(); it != last.cend(); ++it)
            stored = stored && fresh.value(it.key()) == QVariant(it.value());
    }
    if (!stored) {
        const QString first = pending_.front().name;
        RevertPending();
        Fail(kMsgWriteFailed, first);
    }
    pending_.clear();
}

#endif
