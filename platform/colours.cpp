#include "platform/colours.h"

QPalette DesignPalette(const QColor& text, const QColor& buttonFace) {
    // Qt derives the bevel shades (light, mid, dark, shadow) from the two faces.
    QPalette palette(buttonFace, kDesignFace);
    const QColor face = kDesignFace;
    // On a dark button face, disabled captions are a light grey.
    const QColor disabledText =
        buttonFace.lightness() < 128 ? QColor(176, 176, 176) : kDesignDisabledText;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor shown = disabled ? disabledText : text;
        palette.setColor(group, QPalette::WindowText, disabled ? kDesignDisabledText : text);
        palette.setColor(group, QPalette::ButtonText, shown);
        palette.setColor(group, QPalette::Text, disabled ? kDesignDisabledText : text);
        palette.setColor(group, QPalette::Base, kDesignField);
        palette.setColor(group, QPalette::AlternateBase, face);
        palette.setColor(group, QPalette::Highlight,
                         disabled ? face.darker(120) : kDesignSelection);
        palette.setColor(group, QPalette::HighlightedText,
                         disabled ? kDesignDisabledText : Qt::white);
        palette.setColor(group, QPalette::PlaceholderText, kDesignDisabledText);
        palette.setColor(group, QPalette::ToolTipBase, kDesignField);
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
        palette.setColor(group, QPalette::Link, kDesignSelection);
        palette.setColor(group, QPalette::LinkVisited, kDesignSelection);
        palette.setColor(group, QPalette::BrightText, Qt::white);
    }
    return palette;
}

void UseDesignColours(QWidget* widget, const QColor& text, const QColor& buttonFace) {
    widget->setPalette(DesignPalette(text, buttonFace));
}

void FixTextColours(QWidget* widget, QPalette::ColorRole textRole, const QColor& text,
                    QPalette::ColorRole backgroundRole, const QColor& background) {
    const QPalette design = DesignPalette(text);
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, textRole, design.color(group, QPalette::Text));
        palette.setColor(group, backgroundRole, background);
        palette.setColor(group, QPalette::Highlight, design.color(group, QPalette::Highlight));
        palette.setColor(group, QPalette::HighlightedText,
                         design.color(group, QPalette::HighlightedText));
    }
    widget->setPalette(palette);
}
