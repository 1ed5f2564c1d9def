#include "platform/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace {

// Installed families that stand in for a design face, best first, after the face's own
// Japanese name: its English name (as Windows names it outside Japan), the metric-compatible
// faces of the free desktops, then the faces every Japanese-capable Windows 10 and 11 has
// (where the optional MS Gothic fonts are not installed). Qt tries them in turn when the
// design face itself is not installed.
const QStringList& StandIns(bool fixedPitch) {
    static const QStringList proportional{QStringLiteral("MS PGothic"),
                                          QStringLiteral("IPAPGothic"),
                                          QStringLiteral("IPA Pゴシック"),
                                          QStringLiteral("IPAexGothic"),
                                          QStringLiteral("Noto Sans CJK JP"),
                                          QStringLiteral("VL PGothic"),
                                          QStringLiteral("TakaoPGothic"),
                                          QStringLiteral("Droid Sans Japanese"),
                                          QStringLiteral("Yu Gothic UI"),
                                          QStringLiteral("Meiryo UI"),
                                          QStringLiteral("Meiryo")};
    static const QStringList fixed{
        QStringLiteral("MS Gothic"),           QStringLiteral("IPAGothic"),
        QStringLiteral("IPAゴシック"),         QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("VL Gothic"),           QStringLiteral("TakaoGothic"),
        QStringLiteral("Droid Sans Japanese"), QStringLiteral("Yu Gothic UI"),
        QStringLiteral("Meiryo UI"),           QStringLiteral("Meiryo")};
    return fixedPitch ? fixed : proportional;
}

bool IsFixed(const char* face) {
    return QString::fromUtf8(face) == QString::fromUtf8(kFixedGothic);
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

} // namespace

// A name Qt's font database does not hold sends every new font request through fontconfig's
// search of all installed fonts (a few milliseconds each, at start-up); the family's own name
// is found at once. Aliases are not followed: fontconfig may alias the design face itself to
// a stand-in, and asking for the alias is what costs the search.
QString ResolveFamily(const char* face, const QStringList& installed) {
    const auto find = [&installed](const QString& family) {
        for (const QString& name : installed)
            if (name.compare(family, Qt::CaseInsensitive) == 0)
                return name;
        return QString();
    };
    const QString design = QString::fromUtf8(face);
    QString found = find(design);
    for (const QString& standIn : StandIns(IsFixed(face))) {
        if (!found.isEmpty())
            break;
        found = find(standIn);
    }
    return found.isEmpty() ? design : found;
}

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
    static const QString proportional =
        ResolveFamily(kProportionalGothic, QFontDatabase::families());
    static const QString fixed = ResolveFamily(kFixedGothic, QFontDatabase::families());
    return IsFixed(face) ? fixed : proportional;
}

QFont DesignFont(const char* face, int pixelHeight, bool bold) {
    const bool fixedPitch = IsFixed(face);
    QFont font(InstalledFamily(face));
    font.setPixelSize(pixelHeight);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setFixedPitch(fixedPitch);
    // If neither the face nor a stand-in is installed, at least a gothic (sans-serif) face.
    // The design is laid out in pixels: outline faces at exactly the asked size, with
    // vertical hinting only, so that widths follow the face's own metrics everywhere.
    font.setStyleHint(fixedPitch ? QFont::TypeWriter : QFont::SansSerif,
                      QFont::StyleStrategy(QFont::PreferMatch | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}
