#pragma once
// The table is designed for two Japanese faces, named as the design names them. They are
// mapped onto installed metric-compatible families so that the table looks the same
// everywhere.

#include <QFont>
#include <QString>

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

// A font of the design: face, character height in pixels, bold or not.
QFont DesignFont(const char* face, int pixelHeight, bool bold);
