#pragma once
// The program's settings (the sound switch and the language), kept apart from the best
// record: a store of their own, so that a damaged settings store never costs the record, and
// writing a setting never rewrites the record.
//
// On Windows they are string values of the key HKEY_CURRENT_USER\Software\BJ\Settings. Elsewhere
// they are one INI file beside the record file, in the same folder (on Linux
// $XDG_CONFIG_HOME/BJ/settings.ini, by default ~/.config/BJ/settings.ini), in the same syntax,
// and replaced as a whole on every save in the same way (a new file, synced, renamed over the
// old one). The values:
//   [Settings]
//   Sound=on | off
//   Language=auto | ja | en
// A store that is absent gives the defaults, silently. One that cannot be read, is not a file,
// holds a value of another type or a value not listed above, or holds neither value (the file
// of something else), gives the defaults for what it does not hold well, and says it is damaged.

#include "platform/translation.h"

#include <QString>

enum class LanguageChoice {
    Automatic, // the user's display language (translation.h)
    Japanese,
    English,
};

struct GameSettings {
    bool sound = true;
    LanguageChoice language = LanguageChoice::Automatic;
    bool operator==(const GameSettings&) const = default;
};

// The language a choice stands for: Automatic is the display language (translation.h).
ProgramLanguage ChosenLanguage(LanguageChoice choice);

struct SettingsRead {
    GameSettings settings;
    // The store was there but not as the program writes it: the defaults stood in for what
    // could not be used.
    bool damaged = false;
};

// The settings the program runs with: read at start, changed from the menus (which write them
// back with WriteSettings). The defaults until then.
GameSettings& CurrentSettings();

// Where the settings are kept: the file's path, or the registry key.
QString SettingsLocation();

// Reads the store; never throws.
SettingsRead ReadSettings();

// Replaces the store with these settings. Throws rtl::Exception kMsgSettingsWriteFailed (the
// location in place of %s) when the store refuses; the store is then as it was.
void WriteSettings(const GameSettings& settings);

// (Translated in the context "Settings" where they are shown.)
inline constexpr const char* kMsgSettingsWriteFailed =
    QT_TRANSLATE_NOOP("Settings", "設定を %s に保存できません");
// Shown at start when ReadSettings found the store damaged; the location in place of %s.
inline constexpr const char* kMsgSettingsDamaged =
    QT_TRANSLATE_NOOP("Settings", "設定 %s を読めないため、既定の設定で始めます");
