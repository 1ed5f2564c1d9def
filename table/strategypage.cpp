/*
 * Shows a strategy chart as a grid of best moves, one hand per row and one face-up card per
 * column, with a tab for each number of cards held. The grid's rows are made once for the hands of
 * all the charts, and changing tabs hides those that the chosen chart lacks. The charts are worked
 * out on first need and then kept. Tab clicks and direct calls both go through ShowCards, which
 * settles the tab, makes sure the charts exist and lets Fill write the cells. Each cell carries a
 * short text to see and a full sentence for a screen reader.
 */
#include "table/strategypage.h"

#include "platform/colours.h"
#include "platform/fonts.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTabBar>
#include <QTableWidget>

namespace {

// The grid's size is computed from these three, and its scroll bars are off, so a change here
// alters the whole page's size.
constexpr int kRowHeight = 13;
constexpr int kColumnWidth = 22;
constexpr int kHeadingWidth = 58;
// The background of a HIT, to tell the two moves apart at a glance.
const QColor kHitFace(255, 228, 184);
const QColor kDiffersText(200, 0, 0);

QString Tr(const char* source) {
    return QCoreApplication::translate("TStrategyPage", source);
}

QString UpName(int upRank) {
    return upRank == 1 ? QStringLiteral("A") : QString::number(upRank);
}

} // namespace

QString RowName(strategy::Kind kind, int total) {
    switch (kind) {
    case strategy::Kind::Hard:
        return QCoreApplication::translate("TStrategyPage", "ハード %1").arg(total);
    case strategy::Kind::Soft:
        return QCoreApplication::translate("TStrategyPage", "ソフト %1").arg(total);
    case strategy::Kind::SevenSeven:
        return QStringLiteral("7-7");
    }
    // Reached only by a value outside the enum; a new kind needs its own case or its rows go
    // unnamed.
    return {};
}

// An empty text means the hand cannot occur with this number of cards. The star marks a differing
// move, so a differing HIT reads "H*".
QString CellText(const strategy::Cell& cell) {
    if (!cell.advice)
        return {};
    const QString move =
        cell.advice->best == odds::Move::Hit ? QStringLiteral("H") : QStringLiteral("S");
    return cell.differs ? move + QLatin1Char('*') : move;
}

QString SpokenCell(const strategy::Row& row, int upRank, const strategy::Cell& cell) {
    const QString place = RowName(row.kind, row.total);
    const QString up = UpName(upRank);
    const auto said = [&](const QString& move) {
        return QCoreApplication::translate("TStrategyPage", "%1、表のカード %2: %3")
            .arg(place, up, move);
    };
    if (!cell.advice)
        return said(QCoreApplication::translate("TStrategyPage", "この枚数ではできない手"));
    // When STAND is best, a missing value for HIT means there was no choice, and that is said as
    // STAND alone. The grid itself shows "S" either way.
    const QString move = cell.advice->best == odds::Move::Hit ? QStringLiteral("HIT")
                         : cell.advice->hit                   ? QStringLiteral("STAND")
                                            : Tr(QT_TRANSLATE_NOOP("TStrategyPage", "STAND のみ"));
    if (!cell.differs)
        return said(move);
    // The two notes name different yardsticks: 7-7 is set against hard 14, other hands against the
    // same hand with two cards. The move is put into the note first, and the result then goes into
    // the sentence built by `said`.
    return said((row.kind == strategy::Kind::SevenSeven
                     ? Tr(QT_TRANSLATE_NOOP("TStrategyPage", "%1（ハード 14 と違う手）"))
                     : Tr(QT_TRANSLATE_NOOP("TStrategyPage", "%1（2枚のときと違う手）")))
                    .arg(move));
}

TStrategyPage::TStrategyPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Page2"));
    const QFont font = DesignFont(kProportionalGothic, 12, false);
    setFont(font);

    Cards1 = new QTabBar(this);
    Cards1->setObjectName(QStringLiteral("Cards1"));
    Cards1->setAccessibleName(tr("持っているカードの枚数"));
    Cards1->setDrawBase(false);
    Cards1->setExpanding(false);
    // Tabs are added in rising order from kFewestCards, so a tab's index plus kFewestCards is its
    // number of cards. ShowCards and the signal handler rely on this.
    for (int cards = strategy::kFewestCards; cards <= strategy::kMostCards; ++cards) {
        // The tab as short as the language allows (English: the number alone, the legend
        // says what it counts); read in full.
        const int tab = Cards1->addTab(tr("%1枚").arg(cards));
        Cards1->setAccessibleTabName(tab, tr("%1枚", "read").arg(cards));
    }
    Cards1->move(8, 4);
    Cards1->resize(Cards1->sizeHint());

    const int columns = static_cast<int>(strategy::kUpRanks.size());
    Grid1 = new QTableWidget(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setAccessibleName(tr("戦略表"));
    Grid1->setFont(font);
    Grid1->setColumnCount(columns);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setWordWrap(false);
    Grid1->setCornerButtonEnabled(false);
    UseDesignColours(Grid1, Qt::black);
    for (QHeaderView* header : {Grid1->horizontalHeader(), Grid1->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        // A style's own minimum could be larger than these small sections and stretch them,
        // breaking the size computed below.
        header->setMinimumSectionSize(kRowHeight);
        header->setFont(font);
        header->setHighlightSections(false);
    }
    Grid1->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    Grid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Grid1->verticalHeader()->setFixedWidth(kHeadingWidth);
    for (int column = 0; column < columns; ++column) {
        auto* heading = new QTableWidgetItem(UpName(strategy::kUpRanks[column]));
        heading->setData(Qt::AccessibleTextRole, tr("表のカード %1").arg(heading->text()));
        Grid1->setHorizontalHeaderItem(column, heading);
    }
    Grid1->horizontalHeader()->setFixedHeight(kRowHeight + 4);
    // One row for each hand in any chart, in a fixed order. Fill addresses these rows by each
    // chart row's index, so the two orders must agree.
    const std::vector<strategy::Hand> hands = strategy::ChartHands();
    Grid1->setRowCount(static_cast<int>(hands.size()));
    for (std::size_t i = 0; i < hands.size(); ++i)
        Grid1->setVerticalHeaderItem(static_cast<int>(i),
                                     new QTableWidgetItem(RowName(hands[i].kind, hands[i].total)));
    // Sized to hold all rows and columns without scrolling. Ten columns, for instance, take 58 +
    // 10 × 22 = 278 pixels plus the frame on both sides.
    Grid1->setGeometry(8, Cards1->geometry().bottom() + 1,
                       kHeadingWidth + columns * kColumnWidth + 2 * Grid1->frameWidth(),
                       Grid1->horizontalHeader()->height() + Grid1->rowCount() * kRowHeight +
                           2 * Grid1->frameWidth());

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(font);
    Label1->setText(tr("H: HIT、S: STAND（横は表のカード）\n"
                       "*: 2枚のときと違う手。7-7 はハード 14 と比べて"));
    Label1->move(8, Grid1->geometry().bottom() + 6);
    Label1->adjustSize();
    resize(Grid1->geometry().right() + 8, Label1->geometry().bottom() + 8);
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged and would work out the charts during construction.
    connect(Cards1, &QTabBar::currentChanged, this,
            [this](int index) { ShowCards(strategy::kFewestCards + index); });
}

void TStrategyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Puts off the work until the page is first seen; later shows find the charts and the cells as
    // they were left.
    if (charts_.empty())
        ShowCards(shownCards_);
}

void TStrategyPage::ShowCards(int cards) {
    if (cards < strategy::kFewestCards || cards > strategy::kMostCards)
        return;
    // Setting the tab emits currentChanged, whose handler calls this method again with the same
    // number. The indexes then agree and that inner call does the work, so the outer one must
    // return or the grid would be filled twice.
    if (Cards1->currentIndex() != cards - strategy::kFewestCards) {
        Cards1->setCurrentIndex(cards - strategy::kFewestCards); // comes back here
        return;
    }
    if (charts_.empty())
        charts_ = strategy::WorkCharts();
    shownCards_ = cards;
    Fill();
}

void TStrategyPage::Fill() {
    // charts_ must be filled before this point, as ShowCards sees to; `at` throws otherwise.
    const strategy::Chart& chart =
        charts_.at(static_cast<std::size_t>(shownCards_ - strategy::kFewestCards));
    QFont marked = font();
    marked.setBold(true);
    // Hiding every row first clears away the previous chart's rows. Hidden rows keep their old
    // cells, which are replaced when a chart shows them again.
    for (int row = 0; row < Grid1->rowCount(); ++row)
        Grid1->setRowHidden(row, true);
    for (const strategy::Row& row : chart.rows) {
        const int gridRow = row.index;
        Grid1->setRowHidden(gridRow, false);
        for (std::size_t up = 0; up < row.cells.size(); ++up) {
            const strategy::Cell& cell = row.cells[up];
            auto* item = new QTableWidgetItem(CellText(cell));
            item->setTextAlignment(Qt::AlignCenter);
            item->setData(Qt::AccessibleTextRole, SpokenCell(row, strategy::kUpRanks[up], cell));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // A hand that cannot occur takes the dialog's face colour and HIT its own; STAND keeps
            // the grid's normal background.
            if (!cell.advice)
                item->setBackground(kDesignFace);
            else if (cell.advice->best == odds::Move::Hit)
                item->setBackground(kHitFace);
            if (cell.differs) {
                item->setForeground(kDiffersText);
                item->setFont(marked);
            }
            // The table takes ownership of the new item and deletes the one it replaces, so
            // nothing may hold on to a cell across a refill.
            Grid1->setItem(gridRow, static_cast<int>(up), item);
        }
    }
}
