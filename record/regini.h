#pragma once
// The settings object the record is kept with: sections and named string values below the
// user's "Software".
//
// On Windows this is the registry itself: section "BJ\Money" is the key
// HKEY_CURRENT_USER\Software\BJ\Money and name "Money" a string value in it: a record kept
// under those keys in that layout is read and kept as it is. Values are read by their
// registry type: REG_SZ and REG_EXPAND_SZ (as stored, unexpanded) are strings, any other
// type is a value of the wrong type. Elsewhere it is one INI file in
// the user's configuration folder, as QSettings places a user-scope INI file for
// organisation "BJ" and application "record" (on Linux $XDG_CONFIG_HOME/BJ/record.ini, by
// default ~/.config/BJ/record.ini), in the syntax of QSettings' INI files (see initext.h). The file
// holds the same sections and names; it is replaced as a whole on every save (a new file,
// synced to disk, renamed over the old one), so an interrupted save or a power cut leaves
// the old record or the new one, never a mix of both and never an empty file. A link to a
// regular file is followed and stays; anything else that is not a regular file (a pipe, a
// device) reads as an empty store and is never replaced.
//
// Make one object for each read or write sequence. On the file store, the file is read once,
// at the first read, and writes collect in the object and go to disk together at UpdateFile,
// applied to the file as it is then; on the registry each write goes
// through at once and UpdateFile only flushes. Failures throw Exception with the messages
// below, the value name in place of %s (the key name for a key that cannot be created).

#include <QString>
#include <memory>
#include <vector>

class IniText;
class QSettings;

// (Translated in the context "TRegIniFile" as they are thrown.)
inline constexpr const char* kMsgBadDataType =
    QT_TRANSLATE_NOOP("TRegIniFile", "'%s' のﾃﾞｰﾀ型が不正です");
inline constexpr const char* kMsgReadFailed =
    QT_TRANSLATE_NOOP("TRegIniFile", "'%s' の取得に失敗しました");
inline constexpr const char* kMsgWriteFailed =
    QT_TRANSLATE_NOOP("TRegIniFile", "'%s' の設定に失敗しました");
inline constexpr const char* kMsgCreateKeyFailed =
    QT_TRANSLATE_NOOP("TRegIniFile", "ｷｰ %s の作成に失敗しました");

// Where the file store sits (QSettings::IniFormat, QSettings::UserScope).
inline constexpr const char* kRecordOrganization = "BJ";
inline constexpr const char* kRecordApplication = "record";

// Where the record's folder comes from, settled before anything of the toolkit reads a
// setting (the program calls this first thing; nothing on Windows):
// - An XDG_CONFIG_HOME that is relative is invalid by the XDG base-directory rules, and one
//   whose bytes are not UTF-8 names a folder that Qt's file names cannot reach (it would
//   make a folder of another name beside it). Either is ignored (the variable is removed
//   from the environment), so the record stays in ~/.config/BJ.
// - With neither XDG_CONFIG_HOME nor HOME set, HOME is set to the home folder the user
//   database names, so the record does not go to /.config.
void SettleConfigHome();

class TRegIniFile {
public:
    // Opens the store below the user's root key of that name ("Software").
    explicit TRegIniFile(const QString& root);
    ~TRegIniFile();
    TRegIniFile(const TRegIniFile&) = delete;
    TRegIniFile& operator=(const TRegIniFile&) = delete;

    // The string value, cut at its first zero character; defaultText when the section or
    // the value does not exist. A stored value that is not a plain string throws
    // kMsgBadDataType; a store that refuses the read throws kMsgReadFailed.
    QString ReadString(const QString& section, const QString& name, const QString& defaultText);
    // Sets the string value, creating the section if needed. Throws kMsgWriteFailed (or, on
    // the registry, kMsgCreateKeyFailed) when the store refuses.
    void WriteString(const QString& section, const QString& name, const QString& text);
    // ReadString, then a leading "0x" or "0X" of a text longer than two characters becomes
    // "$" (hexadecimal), then the strict conversion of StrToInt. Absent or unconvertible
    // gives defaultValue; a value of the wrong type or a refused read throws as ReadString.
    int ReadInteger(const QString& section, const QString& name, int defaultValue);
    // Writes the number's decimal text as a string value.
    void WriteInteger(const QString& section, const QString& name, int value);

    // Puts every write made so far into the store. On the file store a refusal throws
    // kMsgWriteFailed naming the first value not yet stored; the file stays as it was and
    // the writes are dropped.
    void UpdateFile();

    // The store's location: the file's path (where QSettings keeps a user-scope INI file
    // of organisation kRecordOrganization and application kRecordApplication), or the
    // registry key.
    QString FileName() const;

private:
    static QString KeyOf(const QString& section, const QString& name);

    QString root_;
#ifdef Q_OS_WIN
    QSettings& Settings();
    std::unique_ptr<QSettings> settings_;
#else
    // The file as first read; null when it could not be read.
    IniText* Loaded();
    std::unique_ptr<IniText> ini_;
    // Writes not yet on disk, in order.
    struct Pending {
        QString name;
        QString key;
        QString text;
    };
    std::vector<Pending> pending_;
#endif
};
