/*
 * Turns the two settings into short texts and back, and keeps them in a registry key on Windows or
 * in an INI file elsewhere. Both forms of ReadSettings fetch each value as an optional text, note
 * a value of another type, and pass the results to FromTexts, which fills in defaults and judges
 * damage. WriteSettings stores both values from the struct it is given, without reading what was
 * there. CurrentSettings is the copy in memory; changing it does not touch the store.
 */
#include "record/settings.h"

#include "record/bestrecord.h"
#include "record/regini.h"
#include "rtl/rtl.h"

#include <QSettings>
#include <optional>

#ifndef Q_OS_WIN
#include "platform/files.h"
#include "record/initext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#endif

namespace {

const QString kSoundKey = QStringLiteral("Settings/Sound");
const QString kLanguageKey = QStringLiteral("Settings/Language");

// The match is exact, case included: "On" gives nothing, which FromTexts then counts as damage.
std::optional<bool> SoundFromText(const QString& text) {
    if (text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("off"))
        return false;
    return std::nullopt;
}

std::optional<LanguageChoice> LanguageFromText(const QString& text) {
    if (text == QLatin1String("auto"))
        return LanguageChoice::Automatic;
    if (text == QLatin1String("ja"))
        return LanguageChoice::Japanese;
    if (text == QLatin1String("en"))
        return LanguageChoice::English;
    return std::nullopt;
}

QString SoundText(bool sound) {
    return sound ? QStringLiteral("on") : QStringLiteral("off");
}

QString LanguageText(LanguageChoice language) {
    switch (language) {
    case LanguageChoice::Japanese:
        return QStringLiteral("ja");
    case LanguageChoice::English:
        return QStringLiteral("en");
    case LanguageChoice::Automatic:
        break;
    }
    // Reached for Automatic through the break, and for a value outside the enum, so the text
    // returned is one that LanguageFromText accepts.
    return QStringLiteral("auto");
}

// The settings from the stored texts of the two values (nothing: absent, or not a text).
SettingsRead FromTexts(const std::optional<QString>& sound, const std::optional<QString>& language,
                       bool wrongType) {
    // Each value is judged alone. Sound "off" with Language "fr" gives sound false, language left
    // at Automatic, and damaged set. One value absent beside a good one just keeps its default;
    // both absent is damage.
    SettingsRead read;
    read.damaged = wrongType || (!sound && !language);
    if (sound) {
        if (const auto value = SoundFromText(*sound))
            read.settings.sound = *value;
        else
            read.damaged = true;
    }
    if (language) {
        if (const auto value = LanguageFromText(*language))
            read.settings.language = *value;
        else
            read.damaged = true;
    }
    return read;
}

[[noreturn]] void FailWrite() {
    throw rtl::Exception(rtl::Format(rtl::Translated("Settings", kMsgSettingsWriteFailed),
                                     rtl::IsolatedText(SettingsLocation().toStdString())));
}

} // namespace

ProgramLanguage ChosenLanguage(LanguageChoice choice) {
    switch (choice) {
    case LanguageChoice::Japanese:
        return ProgramLanguage::Japanese;
    case LanguageChoice::English:
        return ProgramLanguage::English;
    case LanguageChoice::Automatic:
        break;
    }
    return DisplayLanguage();
}

// The static is built with the defaults at the first call, and callers share that one object
// through the reference.
GameSettings& CurrentSettings() {
    static GameSettings settings;
    return settings;
}

#ifdef Q_OS_WIN

namespace {

QString SettingsKey() {
    return QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromUtf8(kRecordRoot) +
           QStringLiteral("\\BJ\\Settings");
}

} // namespace

QString SettingsLocation() {
    return SettingsKey();
}

SettingsRead ReadSettings() {
    QSettings store(SettingsKey(), QSettings::NativeFormat);
    // A key with nothing in it counts as absent and gives the defaults without damage. A key that
    // holds something, but neither setting, goes on to FromTexts and is reported damaged.
    if (store.childKeys().isEmpty() && store.childGroups().isEmpty())
        return {};
    bool wrongType = false;
    const auto text = [&](const QString& key) -> std::optional<QString> {
        // The store is opened at the Settings key itself, so the section is cut off:
        // "Settings/Sound" becomes "Sound".
        const QString name = key.section(QLatin1Char('/'), 1);
        if (!store.contains(name))
            return std::nullopt;
        const QVariant value = store.value(name);
        if (value.typeId() != QMetaType::QString) {
            wrongType = true;
            return std::nullopt;
        }
        return value.toString();
    };
    // Both texts are fetched before the call because the lambda sets wrongType as it runs. Inside
    // the argument list, whose evaluation order is not fixed, wrongType could be copied too early.
    const std::optional<QString> sound = text(kSoundKey);
    const std::optional<QString> language = text(kLanguageKey);
    return FromTexts(sound, language, wrongType);
}

void WriteSettings(const GameSettings& settings) {
    QSettings store(SettingsKey(), QSettings::NativeFormat);
    store.setValue(QStringLiteral("Sound"), SoundText(settings.sound));
    store.setValue(QStringLiteral("Language"), LanguageText(settings.language));
    // QSettings may hold writes back; sync pushes them out, so that status can report a refusal.
    store.sync();
    if (store.status() != QSettings::NoError)
        FailWrite();
}

#else

QString SettingsLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + QString::fromUtf8(kRecordOrganization) +
           QStringLiteral("/settings.ini");
}

SettingsRead ReadSettings() {
    const QString path = SettingsLocation();
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    QFile file;
    if (!info.isFile() || !OpenRegularFile(file, path))
        return {{}, true};
    const QByteArray bytes = file.readAll();
    // readAll gives back whatever it got before an error, so the error is checked before the bytes
    // are parsed as a whole file.
    if (file.error() != QFileDevice::NoError)
        return {{}, true};
    // Bytes that are not UTF-8 are not a file of ours, whatever of it parses.
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder(bytes));
    if (decoder.hasError())
        return {{}, true};
    const IniText ini = IniText::Parse(bytes);
    bool wrongType = false;
    const auto text = [&](const QString& key) -> std::optional<QString> {
        const std::optional<IniText::Value> value = ini.Find(key);
        if (!value)
            return std::nullopt;
        if (value->typed) {
            wrongType = true;
            return std::nullopt;
        }
        return value->text;
    };
    const std::optional<QString> sound = text(kSoundKey);
    const std::optional<QString> language = text(kLanguageKey);
    return FromTexts(sound, language, wrongType);
}

void WriteSettings(const GameSettings& settings) {
    const QString path = SettingsLocation();
    const QFileInfo info(path);
    // A link is followed, so that it stays; anything that is not a file is never replaced.
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    // A target that does not exist yet passes this test, so a first save goes on to create it.
    if (QFileInfo(target).exists() && !QFileInfo(target).isFile())
        FailWrite();
    // Starts from a new IniText and not from the stored file, so a damaged file has no influence
    // on what is saved.
    IniText ini;
    ini.SetText(kSoundKey, SoundText(settings.sound));
    ini.SetText(kLanguageKey, LanguageText(settings.language));
    // On a first save the folder may be missing, and the new file is written beside the target.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!ReplaceFileDurably(target, ini.Serialize()))
        FailWrite();
}

#endif
