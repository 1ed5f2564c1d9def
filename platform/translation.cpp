#include "platform/translation.h"

#include "rtl/rtl.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Where the build puts the program's translations (platform/CMakeLists.txt).
const QString kProgramTranslations = QStringLiteral(":/translations");

QTranslator* toolkitJapanese = nullptr;
QTranslator* programEnglish = nullptr;
ProgramLanguage installed = ProgramLanguage::Japanese;

bool IsJapaneseName(const QByteArray& name) {
    if (name == "C" || name == "POSIX" || name.startsWith("C.") || name.startsWith("C@"))
        return true;
    if (!name.startsWith("ja"))
        return false;
    return name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@' || name[2] == '-';
}

std::unique_ptr<QTranslator> ProgramEnglish() {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("blackjack_en"), kProgramTranslations))
        return nullptr;
    return translator;
}

std::string TranslateMessage(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

} // namespace

ProgramLanguage LanguageOfLocaleNames(const QList<QByteArray>& names) {
    for (QByteArray name : names) {
        if (name.isEmpty())
            continue;
        // A LANGUAGE list: its first entry ("de:ja" is German first).
        if (const qsizetype colon = name.indexOf(':'); colon >= 0)
            name.truncate(colon);
        if (name.isEmpty())
            continue;
        return IsJapaneseName(name) ? ProgramLanguage::Japanese : ProgramLanguage::English;
    }
    return ProgramLanguage::Japanese;
}

ProgramLanguage DisplayLanguage() {
#ifdef Q_OS_WIN
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? ProgramLanguage::Japanese
                                                                      : ProgramLanguage::English;
#else
    return LanguageOfLocaleNames(
        {qgetenv("LANGUAGE"), qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")});
#endif
}

bool LoadToolkitTranslation() {
    if (toolkitJapanese)
        return QCoreApplication::installTranslator(toolkitJapanese);
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_ja");
    const QString places[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
    };
    for (const QString& place : places) {
        if (translator->load(name, place) &&
            QCoreApplication::installTranslator(translator.get())) {
            // Kept for the life of the program: the application only borrows it.
            toolkitJapanese = translator.release();
            return true;
        }
    }
    return false;
}

void InstallLanguage(ProgramLanguage language) {
    installed = language;
    rtl::SetMessageTranslator(TranslateMessage);
    if (language == ProgramLanguage::Japanese) {
        if (programEnglish)
            QCoreApplication::removeTranslator(programEnglish);
        LoadToolkitTranslation();
        return;
    }
    if (toolkitJapanese)
        QCoreApplication::removeTranslator(toolkitJapanese);
    if (!programEnglish)
        programEnglish = ProgramEnglish().release();
    if (programEnglish)
        QCoreApplication::installTranslator(programEnglish);
}

ProgramLanguage InstalledLanguage() {
    return installed;
}
