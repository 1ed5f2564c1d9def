#include "platform/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace {

// Installed families that stand in for a design face, best first. Qt tries them in turn
// when the design face itself is not installed (as on Windows, where it is, nothing
// changes).
const QStringList& StandIns(bool fixedPitch) {
    static const QStringList proportional{
        QStringLiteral("IPAPGothic"),         QStringLiteral("IPA Pゴシック"),
        QStringLiteral("IPAexGothic"),        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("VL PGothic"),         QStringLiteral("TakaoPGothic"),
        QStringLiteral("Droid Sans Japanese")};
    static const QStringList fixed{QStringLiteral("IPAGothic"),
                                   QStringLiteral("IPAゴシック"),
                                   QStringLiteral("Noto Sans Mono CJK JP"),
                                   QStringLiteral("VL Gothic"),
                                   QStringLiteral("TakaoGothic"),
                                   QStringLiteral("Droid Sans Japanese")};
    return fixedPitch ? fixed : proportional;
}

void Substitute(const char* face, bool fixedPitch) {
    const QString family = QString::fromUtf8(face);
    const QStringList present = QFont::substitutes(family);
    QStringList missing;
    for (const QString& standIn : StandIns(fixedPitch))
        if (!present.contains(standIn, Qt::CaseInsensitive))
            missing << standIn;
    if (!missing.isEmpty())
        QFont::insertSubstitutions(family, missing);
}

// The first of the face and its stand-ins that is an installed family, by that family's own
// name. A name Qt's font database does not hold sends every new font request through
// fontconfig's search of all installed fonts (a few milliseconds each, at start-up); the
// family's own name is found at once. Aliases are not followed: fontconfig may alias the
// design face itself to a stand-in, and asking for the alias is what costs the search.
QString FirstInstalled(const char* face, bool fixedPitch) {
    const QString design = QString::fromUtf8(face);
    const QStringList installed = QFontDatabase::families();
    const auto find = [&installed](const QString& family) {
        for (const QString& name : installed)
            if (name.compare(family, Qt::CaseInsensitive) == 0)
                return name;
        return QString();
    };
    QString found = find(design);
    for (const QString& standIn : StandIns(fixedPitch)) {
        if (!found.isEmpty())
            break;
        found = find(standIn);
    }
    return found.isEmpty() ? design : found;
}

} // namespace

void MapJapaneseFonts() {
    Substitute(kProportionalGothic, false);
    Substitute(kFixedGothic, true);
    InstalledFamily(kProportionalGothic);
    InstalledFamily(kFixedGothic);
    // Controls without a font of their own (the stake field while it is built, the error
    // and message boxes) would otherwise load the platform's default face as a third one.
    QGuiApplication::setFont(DesignFont(kProportionalGothic, 12, false));
}

QString InstalledFamily(const char* face) {
    static const QString proportional = FirstInstalled(kProportionalGothic, false);
    static const QString fixed = FirstInstalled(kFixedGothic, true);
    return QString::fromUtf8(face) == QString::fromUtf8(kFixedGothic) ? fixed : proportional;
}

QFont DesignFont(const char* face, int pixelHeight, bool bold) {
    const bool fixedPitch = QString::fromUtf8(face) == QString::fromUtf8(kFixedGothic);
    QFont font(InstalledFamily(face));
    font.setPixelSize(pixelHeight);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setFixedPitch(fixedPitch);
    // If neither the face nor a stand-in is installed, at least a gothic (sans-serif) face.
    // The design is laid out in pixels: outline faces at exactly the asked size, with
    // vertical hinting only, so that widths follow the face's own metrics everywhere.
    font.setStyleHint(fixedPitch ? QFont::TypeWriter : QFont::SansSerif,
                      QFont::StyleStrategy(QFont::PreferMatch | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}
