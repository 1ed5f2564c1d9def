#pragma once
// The table is designed for two Japanese faces, named as the design names them. They are
// mapped onto installed metric-compatible families so that the table looks the same
// everywhere.

#include <QFont>
#include <QString>
#include <QStringList>

inline constexpr const char* kProportionalGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kFixedGothic = "ＭＳ ゴシック";

// Maps the design faces onto their installed stand-ins (as font substitutions, and once
// and for all as the families DesignFont asks for), and makes the proportional face at the
// table's size the application's font, so that no control falls back to another face. Call
// it once the application exists.
void MapJapaneseFonts();

// The installed family a design face is drawn in: the face itself where it is installed,
// else the first installed stand-in, else the face's own name (Qt then searches as it
// can). Looked up once per process.
QString InstalledFamily(const char* face);

// Of the installed families given (as Qt's font database lists them), the one a design face
// is drawn in, spelt as listed: the face's own Japanese name, else its English name (MS
// PGothic, MS Gothic), else the first installed of the metric-compatible free faces, else the
// faces every Japanese-capable Windows has (Yu Gothic UI, Meiryo UI, Meiryo), compared
// without regard to case; with none of them the face's own name, which leaves the choice to
// Qt's fallback. InstalledFamily is this over the installed families.
QString ResolveFamily(const char* face, const QStringList& installed);

// A font of the design: face, character height in pixels, bold or not.
QFont DesignFont(const char* face, int pixelHeight, bool bold);
