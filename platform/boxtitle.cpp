#include "platform/boxtitle.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>

namespace {

// What a frame puts beside the title (the window's icon, three buttons, the space between
// and around them), in lines of the application's font: openbox's default theme takes
// 107 px beside its title, a little over eight of the game's 13 px lines; Windows takes
// less, with a close button alone on a box.
constexpr int kFrameLines = 9;

int BoldAdvance(QFont font, const QString& title) {
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title);
}

} // namespace

int TitleBarWidth(const QString& title) {
    // The system's title font is the frame's own where the platform knows it (Windows,
    // KDE); elsewhere Qt's default font stands in, which is wider than most frames' fonts.
    const QFont application = QApplication::font();
    QFont bold = application;
    bold.setBold(true);
    return std::max(BoldAdvance(QFontDatabase::systemFont(QFontDatabase::TitleFont), title),
                    BoldAdvance(application, title)) +
           kFrameLines * QFontMetrics(bold).height();
}

void PrepareBox(QMessageBox& box, const QString& title, QMessageBox::Icon icon) {
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(title);
    box.setFont(DesignFont(kProportionalGothic, 12, false));
    box.setIcon(icon);
    box.setTextFormat(Qt::PlainText);
}

void FitTitle(QMessageBox& box) {
    // The box sets its own fixed size from its layout's minimum width as it is shown, so the
    // room goes into the layout: an empty row as wide as the title needs, across all columns.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    int width = TitleBarWidth(box.windowTitle());
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width());
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
