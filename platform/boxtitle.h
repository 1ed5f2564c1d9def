#pragma once
// Message boxes as wide as their title bar needs. A box is as wide as its text, and the
// frame the window system draws around it cuts a longer title short ("BLACK J…by Tovrik"):
// the box is widened so that the title fits whole beside the frame's buttons.

#include <QMessageBox>
#include <QString>

// The width a window needs for its whole title in the title bar: the title in the title
// bar's font as far as Qt knows it (the system's title font or the application's font,
// whichever is wider, in bold, as most frames set it), and room for what the frame puts
// beside it (the window's icon, minimise, maximise and close).
int TitleBarWidth(const QString& title);

// Sets a box up as every box of the program is: modal for the whole application, with its
// title, its icon and plain text, in the table's face (Windows gives message boxes, their
// labels and buttons the system's message font of their own, which the application's font
// does not reach; what is set on the box itself does).
void PrepareBox(QMessageBox& box, const QString& title, QMessageBox::Icon icon);

// Makes the box at least TitleBarWidth of its title wide, but never wider than its screen.
// Call it once its title, icon, text and buttons are set, just before it is shown.
void FitTitle(QMessageBox& box);
