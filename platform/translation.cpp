#include "platform/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

bool LoadToolkitTranslation() {
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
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
            installed = translator.release();
            return true;
        }
    }
    return false;
}
