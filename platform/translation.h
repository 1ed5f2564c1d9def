#pragma once
// The program's language: Japanese, the design's own, or English beside it. Every text of
// the program's own is written in Japanese in the source and goes through Qt's translation
// system; the English translation (translations/blackjack_en.ts) is built into the program.
// The toolkit's own texts (the stake field's context menu, the standard buttons of message
// boxes) follow the same language.

#include <QByteArray>
#include <QList>
#include <QString>

enum class ProgramLanguage { Japanese, English };

// The language for these locale names, the first that is set and not empty deciding, as
// the display language is read: Japanese for a Japanese one ("ja", "ja_JP.UTF-8", ...) and
// for the C locale ("C", "C.UTF-8", "POSIX"), English for any other, unknown or malformed
// names included; Japanese when none is set. The first entry of a LANGUAGE list decides.
ProgramLanguage LanguageOfLocaleNames(const QList<QByteArray>& names);

// The user's display language: on Windows the user's display language; elsewhere
// LanguageOfLocaleNames of LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order (the
// display language, not the formats of numbers and times).
ProgramLanguage DisplayLanguage();

// Installs the language for every text made from now on: the program's translation (none
// for Japanese, whose texts are the source) and Qt's own texts. Replaces one installed
// before. Qt's Japanese translation is looked for where Qt keeps its translations, then in
// translations/ beside the program; without it the toolkit's few texts stay English.
void InstallLanguage(ProgramLanguage language);
// The language installed last; Japanese before any.
ProgramLanguage InstalledLanguage();

// Installs Qt's Japanese translation (InstallLanguage does it for Japanese). False, and
// nothing changes, where neither place has it.
bool LoadToolkitTranslation();
