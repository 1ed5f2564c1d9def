#pragma once
// The game's own colours for the controls whose text colour the design fixes. Such a control
// also gets its background, its disabled text and its selection fixed, so that it looks the
// same under every desktop theme: a dark or high-contrast theme would otherwise put the
// design's black text on its own black face. What the design leaves to the system (the
// menu bar, scroll bars, the window frame) is not touched and follows the theme.

#include <QColor>
#include <QPalette>
#include <QWidget>

// The face of dialogs and light buttons, and the white of fields, as the game draws them.
inline const QColor kDesignFace(239, 239, 239);
inline const QColor kDesignField(255, 255, 255);
// A selection dark enough for white text on it, and the grey of disabled text, both legible
// on the face (at least 4.5:1).
inline const QColor kDesignSelection(10, 36, 106);
inline const QColor kDesignDisabledText(110, 110, 110);

// A whole palette: the button face and its shades, the window face, a white field, the text
// colour on all of them, the selection and the disabled text. The same in the active,
// inactive and disabled state but for the disabled text.
QPalette DesignPalette(const QColor& text, const QColor& buttonFace = kDesignFace);

// Gives the widget the design palette outright: every role of it, so that nothing of the
// theme shows through. For controls and dialogs without parts of the system's look.
void UseDesignColours(QWidget* widget, const QColor& text, const QColor& buttonFace = kDesignFace);

// Fixes just the roles a control paints its text and background with, in every state,
// leaving the rest (which its scroll bars, say, inherit) to the theme.
void FixTextColours(QWidget* widget, QPalette::ColorRole textRole, const QColor& text,
                    QPalette::ColorRole backgroundRole, const QColor& background);
