/*
 * Shows the statistics of the current game and of all time in two columns, with a sentence on luck
 * for each and a line chart of the bankroll. The free functions turn amounts and totals into text,
 * which the labels and their screen reader names share. Refresh is the one path from the
 * statistics to the screen: it fills both columns, hands the chart its points and shows or hides
 * the store's message. The window holds a reference to the statistics, which must outlive it, and
 * reloads them each time it is shown. Clearing asks first and then goes through Refresh too.
 */
#include "table/statswindow.h"

#include "platform/colours.h"
#include "platform/fonts.h"
#include "platform/messagedlg.h"
#include "table/spoken.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kChartHeight = 120;
const QColor kBankrollLine(10, 36, 106); // the design's selection blue
const QColor kExpectedLine(0, 128, 0);   // the table's green
const QColor kProblemText(255, 0, 0);    // the record dialog's notes

// Marked here and translated where used, because a constant table is built without regard to the
// language chosen later.
constexpr const char* kColumnTitles[2] = {QT_TRANSLATE_NOOP("TStatsWindow", "このゲーム"),
                                          QT_TRANSLATE_NOOP("TStatsWindow", "通算")};

// Each row's title, and whether its figure is a number of times (said with its unit).
struct FigureTitle {
    const char* title;
    // When true, ShowColumn adds the unit of times to the spoken figure. The row of mistakes is
    // false because its text already contains its count with that unit.
    bool times;
};
// The names that are the design's English (BLACK JACK and the special hands) are the same
// in every language.
constexpr FigureTitle kTitles[TStatsWindow::kFigures] = {
    {QT_TRANSLATE_NOOP("TStatsWindow", "勝負数"), true},
    {QT_TRANSLATE_NOOP("TStatsWindow", "勝ち"), true},
    {QT_TRANSLATE_NOOP("TStatsWindow", "負け"), true},
    {QT_TRANSLATE_NOOP("TStatsWindow", "引き分け"), true},
    {QT_TRANSLATE_NOOP("TStatsWindow", "バースト"), true},
    {"BLACK JACK", true},
    {"7CARDS", true},
    {"6CARDS", true},
    {"3SEVEN", true},
    {QT_TRANSLATE_NOOP("TStatsWindow", "賭け金の合計"), false},
    {QT_TRANSLATE_NOOP("TStatsWindow", "実際（収支）"), false},
    {QT_TRANSLATE_NOOP("TStatsWindow", "期待値（最善手）"), false},
    {QT_TRANSLATE_NOOP("TStatsWindow", "運"), false},
    {QT_TRANSLATE_NOOP("TStatsWindow", "ミス"), false},
    {QT_TRANSLATE_NOOP("TStatsWindow", "正確さ"), false},
    {QT_TRANSLATE_NOOP("TStatsWindow", "最長の連勝"), true},
    {QT_TRANSLATE_NOOP("TStatsWindow", "最長の連敗"), true},
};

// The English locale is fixed so that digits group the same way in each interface language: 1210
// gives "1,210".
QString Digits(long long value) {
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(value));
}

// A text of the window's own in the language chosen (free functions have no tr()).
QString Tr(const char* source) {
    return QCoreApplication::translate("TStatsWindow", source);
}

QString CountText(long long count) {
    return Digits(count);
}

// The line through a series, drawn as it looks: where many points fall in one column of
// pixels, only the first, the lowest, the highest and the last of them, in their order. A
// long game (thousands of hands on a few hundred pixels) draws as fast as a short one.
template <typename ValueOf, typename PointOf>
QPolygonF Envelope(std::size_t count, ValueOf valueOf, PointOf pointOf) {
    QPolygonF line;
    std::size_t first = 0;
    while (first < count) {
        // The x position is cut to a whole pixel to name the column. This needs x never to fall as
        // the index rises; otherwise one column would be split into several groups.
        const int column = static_cast<int>(pointOf(first, valueOf(first)).x());
        std::size_t end = first + 1;
        std::size_t lowest = first;
        std::size_t highest = first;
        // Gathers the run of points in the same pixel column while tracking the indexes of its
        // extremes. On equal values the earlier index stays.
        while (end < count && static_cast<int>(pointOf(end, valueOf(end)).x()) == column) {
            if (valueOf(end) < valueOf(lowest))
                lowest = end;
            if (valueOf(end) > valueOf(highest))
                highest = end;
            ++end;
        }
        // The two extremes are put in index order, so the four indexes never go backwards and the
        // line keeps its course. For points 10 to 14 with the highest at 11 and the lowest at 13,
        // it keeps 10, 11, 13, 14.
        std::size_t kept[] = {first, std::min(lowest, highest), std::max(lowest, highest), end - 1};
        // `count` is no valid index, so the first kept point is drawn in any case. Repeats stand
        // next to each other in the sorted list, so comparing with the previous one suffices: a
        // column with a single point adds it once, not four times.
        std::size_t previous = count;
        for (std::size_t i : kept)
            if (i != previous) {
                line << pointOf(i, valueOf(i));
                previous = i;
            }
        first = end;
    }
    return line;
}

QString MinusSign() {
    return QString(QChar(0x2212));
}

} // namespace

// The sign is taken off before the digits are formatted, so the locale's own minus does not end up
// inside the unit's pattern.
QString YenText(long long yen) {
    // The sign before the unit wherever the unit stands: "−340円", "−¥340".
    return (yen < 0 ? MinusSign() : QString()) +
           QCoreApplication::translate("TStatsWindow", "%1円").arg(Digits(yen < 0 ? -yen : yen));
}

// Adds only the plus; a negative amount gets its sign from YenText, and zero has none.
QString SignedYenText(long long yen) {
    return (yen > 0 ? QStringLiteral("+") : QString()) + YenText(yen);
}

// The cost of mistakes goes in without a sign because the pattern itself subtracts it. The rounded
// figures come from one ShownYen, so the sentence uses the same numbers as the rows above it.
QString IdentityText(const skill::ShownYen& shown) {
    return QCoreApplication::translate("TStatsWindow", "実際 %1 = 期待値 %2 + 運 %3 − ミス %4")
        .arg(SignedYenText(shown.net), SignedYenText(shown.expected), SignedYenText(shown.luck),
             YenText(shown.mistakes));
}

QString LuckText(const skill::Totals& totals) {
    const long long luck = totals.Shown().luck;
    if (totals.hands == 0)
        return QCoreApplication::translate("TStatsWindow", "運: %1（まだ勝負がありません）")
            .arg(SignedYenText(luck));
    // The band is rounded for display only. Whether the luck is ordinary is decided by the totals,
    // not by comparing the two rounded numbers printed here.
    const long long band = std::llround(totals.LuckBand95());
    const char* verdict = totals.LuckOrdinary() ? QT_TRANSLATE_NOOP("TStatsWindow", "普通の範囲内")
                          : luck > 0 ? QT_TRANSLATE_NOOP("TStatsWindow", "普通より良い")
                                     : QT_TRANSLATE_NOOP("TStatsWindow", "普通より悪い");
    return QCoreApplication::translate("TStatsWindow", "運: %1（95%の範囲 ±%2、%3）")
        .arg(SignedYenText(luck), YenText(band), Tr(verdict));
}

QString AccuracyText(const skill::Totals& totals) {
    // With no decisions there is no share to state, so this returns before asking for one.
    if (totals.decisions == 0)
        return QCoreApplication::translate("TStatsWindow", "—（判断なし）");
    return QCoreApplication::translate("TStatsWindow", "%1%（%2回中%3回）")
        .arg(QString::number(totals.Accuracy() * 100, 'f', 1), Digits(totals.decisions),
             Digits(totals.bestDecisions));
}

// ---------------------------------------------------------------------------------------
// The chart

TBankrollChart::TBankrollChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Chart1"));
    setAccessibleName(tr("このゲームの所持金の推移"));
    setMinimumHeight(kChartHeight);
}

// Keeps its own copy of the points, so painting does not depend on the caller's vector. The first
// point stands for the start, before any hand is counted: 27 points are described as 26 hands.
void TBankrollChart::SetPoints(const std::vector<SessionStats::Point>& points) {
    points_ = points;
    if (points_.size() < 2) {
        setAccessibleDescription(tr("まだ勝負がありません"));
    } else {
        const SessionStats::Point& first = points_.front();
        const SessionStats::Point& last = points_.back();
        setAccessibleDescription(tr("%1勝負、所持金 %2 から %3、最善手なら %4")
                                     .arg(Digits(static_cast<long long>(points_.size()) - 1),
                                          YenText(first.bankroll), YenText(last.bankroll),
                                          YenText(std::llround(last.expected))));
    }
    // Only schedules a repaint; the drawing happens later in paintEvent, from points_.
    update();
}

void TBankrollChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font());
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so
    // without this the right and bottom edges would fall outside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, kDesignField);
    painter.setPen(Qt::black);
    painter.drawRect(frame);
    const int legendHeight = fontMetrics().height() + 4;
    const QRect plot = frame.adjusted(6, legendHeight + 4, -6, -6);

    // The legend: a short stroke of each line's pen and its name.
    const QPen bankrollPen(kBankrollLine, 2);
    const QPen expectedPen(kExpectedLine, 1, Qt::DashLine);
    int x = 8;
    for (const auto& [pen, name] :
         {std::pair{bankrollPen, tr("所持金")}, std::pair{expectedPen, tr("最善手なら")}}) {
        painter.setPen(pen);
        painter.drawLine(x, 4 + legendHeight / 2, x + 16, 4 + legendHeight / 2);
        painter.setPen(Qt::black);
        const QRect text(x + 20, 2, fontMetrics().horizontalAdvance(name) + 2, legendHeight);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name);
        // The next entry starts after the measured width of this name, so translated names of
        // other lengths do not overlap.
        x = text.right() + 14;
    }
    // One point makes no line, and the x scale below would divide by zero. The frame and legend
    // are already drawn, so an empty chart still shows them.
    if (points_.size() < 2)
        return;

    // Both series share one scale, so the range must cover the bankroll and the expectation
    // together.
    double low = points_.front().expected;
    double high = low;
    for (const SessionStats::Point& point : points_) {
        low = std::min({low, static_cast<double>(point.bankroll), point.expected});
        high = std::max({high, static_cast<double>(point.bankroll), point.expected});
    }
    // A flat series would make the range zero and the y scale divide by it. A steady 500 becomes
    // the range 499 to 501 and is drawn at mid-height.
    if (high - low < 1) {
        low -= 1;
        high += 1;
    }
    const double last = static_cast<double>(points_.size() - 1);
    const auto line = [&](auto valueOf) {
        return Envelope(points_.size(), valueOf, [&](std::size_t i, double value) {
            // The first point falls on the left edge and the last on the right; of five points,
            // index 2 lies halfway. Since y grows downwards on screen, the height is subtracted
            // from the bottom: `low` sits on the bottom edge and `high` at the top.
            return QPointF(plot.left() + plot.width() * static_cast<double>(i) / last,
                           plot.bottom() - plot.height() * (value - low) / (high - low));
        });
    };
    const QPolygonF bankroll =
        line([this](std::size_t i) { return static_cast<double>(points_[i].bankroll); });
    const QPolygonF expected = line([this](std::size_t i) { return points_[i].expected; });
    // The expectation goes first so that the thicker bankroll line lies on top where the two meet.
    painter.setPen(expectedPen);
    painter.drawPolyline(expected);
    painter.setPen(bankrollPen);
    painter.drawPolyline(bankroll);
}

// ---------------------------------------------------------------------------------------
// The window

TStatsWindow::TStatsWindow(SessionStats& stats, QWidget* parent)
    : TDialogWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                Qt::MSWindowsFixedSizeDialogHint),
      stats_(stats) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(tr("統計"));
    const QFont font = DesignFont(kProportionalGothic, 12, false);
    const QFont bold = DesignFont(kProportionalGothic, 12, true);
    setFont(font);
    UseDesignColours(this, Qt::black);
    // Keeps this window out of Qt's count of open windows, so it does not hold the program open
    // after the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(96, 96);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    // The layout sets the window's size itself, so it follows longer figures and the message line
    // appearing or going away.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const auto label = [this](const QString& text, const QFont& labelFont) {
        auto* created = new QLabel(text, this);
        // Plain text keeps Qt from reading markup into a text, which matters for the store's
        // message.
        created->setTextFormat(Qt::PlainText);
        created->setFont(labelFont);
        return created;
    };

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(1);
    for (int column = 0; column < 2; ++column) {
        QLabel* title = label(Tr(kColumnTitles[column]), bold);
        grid->addWidget(title, 0, column + 1, Qt::AlignRight);
    }
    for (int figure = 0; figure < kFigures; ++figure) {
        // Row 0 holds the column titles and column 0 the row titles, hence the plus one on both
        // sides.
        grid->addWidget(label(Tr(kTitles[figure].title), font), figure + 1, 0);
        for (int column = 0; column < 2; ++column) {
            QLabel* value = label(QStringLiteral("0"), font);
            // Object names count from 1 while values_ counts from 0: values_[0][2] is "Value1_3".
            value->setObjectName(QStringLiteral("Value%1_%2").arg(column + 1).arg(figure + 1));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(value, figure + 1, column + 1);
            values_[column][figure] = value;
        }
    }
    layout->addLayout(grid);

    const auto line = [&](const char* name) {
        QLabel* created = label(QString(), font);
        created->setObjectName(QString::fromLatin1(name));
        layout->addWidget(created);
        return created;
    };
    layout->addSpacing(4);
    Identity1 = line("Identity1");
    Luck1 = line("Luck1");
    Identity2 = line("Identity2");
    Luck2 = line("Luck2");

    Chart1 = new TBankrollChart(this);
    Chart1->setFont(font);
    layout->addWidget(Chart1);

    Problem1 = line("Problem1");
    Problem1->setWordWrap(true);
    QPalette red = Problem1->palette();
    red.setColor(QPalette::WindowText, kProblemText);
    Problem1->setPalette(red);
    Problem1->hide();

    Button1 = new QPushButton(tr("統計クリア(&K)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(font);
    Button1->setAccessibleName(tr("統計クリア"));
    Button1->setAccessibleDescription(tr("統計をゼロに戻します。最高記録はそのままです"));
    // In a dialog, an auto-default button can be pressed by Enter; this one leads to clearing the
    // statistics, so it has to be chosen on purpose.
    Button1->setAutoDefault(false);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Must stay last: it writes to the labels, the chart and the message line created above.
    Refresh();
}

void TStatsWindow::showEvent(QShowEvent* event) {
    // Another copy of the game may have added hands since.
    stats_.Reload();
    // Runs before the base class handles the event, so the figures and the window's description
    // are current when it appears.
    Refresh();
    TDialogWindow::showEvent(event);
}

void TStatsWindow::ShowColumn(int column, const skill::Totals& totals) {
    // Taken once and used for the rows and the identity sentence, so both print the same rounded
    // amounts.
    const skill::ShownYen shown = totals.Shown();
    // The order must match both the Figure enum and kTitles, since all three are joined by index
    // alone. A new figure needs an entry at the same place in each; a forgotten one at the end
    // would compile and show an empty text.
    const QString texts[kFigures] = {
        CountText(totals.hands),
        CountText(totals.wins),
        CountText(totals.losses),
        CountText(totals.draws),
        CountText(totals.busts),
        CountText(totals.blackJacks),
        CountText(totals.sevenCards),
        CountText(totals.sixCards),
        CountText(totals.threeSevens),
        YenText(totals.staked),
        SignedYenText(shown.net),
        SignedYenText(shown.expected),
        SignedYenText(shown.luck),
        tr("%1回 %2").arg(Digits(totals.mistakes), YenText(shown.mistakes)),
        AccuracyText(totals),
        CountText(totals.longestWinningRun),
        CountText(totals.longestLosingRun),
    };
    const QString columnTitle = Tr(kColumnTitles[column]);
    for (int figure = 0; figure < kFigures; ++figure) {
        QLabel* value = values_[column][figure];
        value->setText(texts[figure]);
        // "このゲームの勝ち 3回": the column, the row and the figure, for a screen reader.
        const QString figureText =
            kTitles[figure].times ? tr("%1回").arg(texts[figure]) : texts[figure];
        value->setAccessibleName(
            tr("%1の%2 %3").arg(columnTitle, Tr(kTitles[figure].title), figureText));
    }
    QLabel* identity = column == 0 ? Identity1 : Identity2;
    QLabel* luck = column == 0 ? Luck1 : Luck2;
    identity->setText(tr("%1: %2").arg(columnTitle, IdentityText(shown)));
    luck->setText(tr("%1の%2").arg(columnTitle, LuckText(totals)));
}

// Runs at construction, on each show and after clearing. Other code that changes the statistics
// while the window is open has to call it for the new figures to appear.
void TStatsWindow::Refresh() {
    ShowColumn(0, stats_.Game());
    ShowColumn(1, stats_.AllTime());
    Chart1->SetPoints(stats_.Chart());
    // Read as the window opens: the two identities and their luck.
    setAccessibleDescription(
        SpokenNews({Identity1->text(), Luck1->text(), Identity2->text(), Luck2->text()}));
    const QString problem = stats_.Problem();
    // The store's message is its own text, shown as plain text like every label here.
    Problem1->setText(problem);
    // An empty message hides the line altogether, so it takes no room in the layout.
    Problem1->setVisible(!problem.isEmpty());
}

void TStatsWindow::Button1Click() {
    if (MessageDlgWarning(tr("統計をクリアしますか？\n最高記録はそのままです。")) != mrYes)
        return;
    // Passes on the last bankroll charted, or 0 when there are no points. It is read before Clear
    // runs, since clearing may leave no chart to read it from.
    stats_.Clear(stats_.Chart().empty() ? 0 : stats_.Chart().back().bankroll);
    Refresh();
}
