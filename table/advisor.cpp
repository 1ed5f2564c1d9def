#include "table/advisor.h"

#include "platform/colours.h"
#include "platform/fonts.h"
#include "table/strategypage.h"
#include "table/tablewidgets.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStringList>
#include <QTabBar>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWidth = 300;
// The first page's height below the pages' tabs.
constexpr int kHeight = 254;
// The bars' labels and their totals (22 for bust).
constexpr std::array<std::pair<const char*, int>, 6> kBars{
    {{"17", 17},
     {"18", 18},
     {"19", 19},
     {"20", 20},
     {"21", 21},
     {QT_TRANSLATE_NOOP("TDealerChart", "バースト"), 22}}};

double BarChance(const odds::DealerFinish& finish, int total) {
    return total > 21 ? finish.bust : finish.total[static_cast<std::size_t>(total)];
}

// A rank as the cards show it: A, 2 to 10, J, Q, K.
QString RankName(int rank) {
    switch (rank) {
    case 1:
        return QStringLiteral("A");
    case 11:
        return QStringLiteral("J");
    case 12:
        return QStringLiteral("Q");
    case 13:
        return QStringLiteral("K");
    default:
        return QString::number(rank);
    }
}

QString MoveName(odds::Move move) {
    return move == odds::Move::Hit ? QStringLiteral("HIT") : QStringLiteral("STAND");
}

} // namespace

QString SignedReturn(double value) {
    const double hundredths = std::round(value * 100);
    if (hundredths == 0)
        return QStringLiteral("0.00");
    const QString digits = QString::number(std::abs(hundredths) / 100, 'f', 2);
    return (hundredths > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + digits;
}

QString PercentText(double chance) {
    return QString::number(chance * 100, 'f', 1) + QLatin1Char('%');
}

QString MovesText(const odds::Advice& advice) {
    const auto move = [&advice](odds::Move which, double value) {
        return (advice.best == which ? QStringLiteral("★") : QString()) + MoveName(which) +
               QLatin1Char(' ') + SignedReturn(value);
    };
    QString stand = move(odds::Move::Stand, advice.stand);
    if (!advice.hit)
        return stand;
    return move(odds::Move::Hit, *advice.hit) + QStringLiteral(" / ") + stand;
}

QString GradeText(const skill::MoveGrade& grade) {
    if (!grade.counted)
        return {};
    if (grade.IsBest())
        return QCoreApplication::translate("TAdvisor", "%1 は最善の手でした")
            .arg(MoveName(grade.chosen));
    // Two decimals as the moves are shown; a cost too small for them with two figures.
    const QString per = std::round(grade.cost * 100) >= 1 ? QString::number(grade.cost, 'f', 2)
                                                          : QString::number(grade.cost, 'g', 2);
    const long long yen = skill::RoundToYen(grade.costRin);
    const QString inYen = yen >= 1 ? QCoreApplication::translate("TAdvisor", "%1円").arg(yen)
                                   : QCoreApplication::translate("TAdvisor", "1円未満");
    return QCoreApplication::translate("TAdvisor", "%1 が %2 有利でした（%3）")
        .arg(MoveName(grade.best), per, inYen);
}

// ---------------------------------------------------------------------------------------
// The chart

TDealerChart::TDealerChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Chart1"));
    setAccessibleName(tr("ディーラーの最終合計"));
}

void TDealerChart::SetFinish(const std::optional<odds::DealerFinish>& finish) {
    finish_ = finish;
    QStringList bars;
    if (finish_)
        for (const auto& [label, total] : kBars)
            bars << QStringLiteral("%1 %2").arg(tr(label), PercentText(BarChance(*finish_, total)));
    setAccessibleDescription(bars.join(QCoreApplication::translate("Spoken", "、")));
    update();
}

void TDealerChart::paintEvent(QPaintEvent* /*event*/) {
    if (!finish_)
        return;
    QPainter painter(this);
    painter.setFont(font());
    const int rowHeight = height() / static_cast<int>(kBars.size());
    const int labelWidth = 56;
    const int valueWidth = 48;
    const int barSpace = width() - labelWidth - valueWidth;
    // The likeliest finish fills the track; the others are to scale with it.
    double likeliest = 0;
    for (const auto& [label, total] : kBars)
        likeliest = std::max(likeliest, BarChance(*finish_, total));
    if (likeliest <= 0)
        return;
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        const auto& [label, total] = kBars[i];
        const double chance = BarChance(*finish_, total);
        const int top = static_cast<int>(i) * rowHeight;
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, top, labelWidth - 6, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, tr(label));
        const QRect track(labelWidth, top + 3, barSpace, rowHeight - 6);
        painter.fillRect(track, kDesignField);
        painter.fillRect(QRect(track.left(), track.top(),
                               static_cast<int>(std::lround(chance / likeliest * barSpace)),
                               track.height()),
                         kDesignSelection);
        painter.drawText(QRect(labelWidth + barSpace, top, valueWidth, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, PercentText(chance));
    }
}

// ---------------------------------------------------------------------------------------
// The window

TAdvisor::TAdvisor(QWidget* parent)
    : TDialogWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                Qt::MSWindowsFixedSizeDialogHint),
      gameReturn_(odds::BestPlayReturn()) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("アドバイザー"));
    setFont(DesignFont(kProportionalGothic, 12, false));
    move(600, 62); // beside the table
    setAttribute(Qt::WA_QuitOnClose, false);
    // The table keeps the activation, with its keys and its news.
    setAttribute(Qt::WA_ShowWithoutActivating);
    FixTextColours(this, QPalette::WindowText, Qt::black, QPalette::Window, kDesignFace);

    Pages1 = new QTabBar(this);
    Pages1->setObjectName(QStringLiteral("Pages1"));
    Pages1->setAccessibleName(tr("アドバイザーのページ"));
    Pages1->setFont(DesignFont(kProportionalGothic, 12, false));
    Pages1->setExpanding(false);
    Pages1->addTab(tr("この手"));
    Pages1->addTab(tr("戦略表"));
    Pages1->move(4, 4);
    Pages1->resize(Pages1->sizeHint());
    const int pageTop = Pages1->geometry().bottom() + 1;
    Page1 = new QWidget(this);
    Page1->setObjectName(QStringLiteral("Page1"));
    Page1->setGeometry(0, pageTop, kWidth, kHeight);
    Page2 = new TStrategyPage(this);
    Page2->move(0, pageTop);
    Page2->hide();

    const auto label = [this](const char* name, int top, int pixelHeight, bool bold) {
        auto* created = new QLabel(Page1);
        created->setObjectName(QString::fromLatin1(name));
        created->setTextFormat(Qt::PlainText);
        created->setFont(DesignFont(kProportionalGothic, pixelHeight, bold));
        created->setGeometry(12, top, kWidth - 24, pixelHeight + 8);
        return created;
    };
    Label1 = label("Label1", 10, 16, true);
    Label2 = label("Label2", 36, 12, false);
    Label3 = label("Label3", 60, 12, false);
    // Two lines: the words between hands do not fit on one.
    Label3->setWordWrap(true);
    Label3->resize(Label3->width(), 2 * Label3->fontMetrics().lineSpacing() + 4);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Chart1 = new TDealerChart(Page1);
    Chart1->setFont(DesignFont(kProportionalGothic, 12, false));
    Chart1->setGeometry(12, 100, kWidth - 24, 120);
    Label4 = label("Label4", 226, 12, false);
    News1 = new TNewsLine(this);
    News1->setObjectName(QStringLiteral("News1"));
    News1->setGeometry(0, 0, 1, 1);
    // Shown only to tell news: shown with the window it would tell nothing, or old news.
    News1->hide();
    connect(Pages1, &QTabBar::currentChanged, this, &TAdvisor::ShowPage);
    ShowPage(0);

    Follow(TableStage::Betting, TGameState{});
}

void TAdvisor::Follow(TableStage stage, const TGameState& state) {
    advice_.reset();
    const int up = CardRank(state, kFirstDealerSlot);
    if (stage == TableStage::Deciding || stage == TableStage::StandOnly) {
        try {
            advice_ = odds::Advise(PlayerRanks(state), up);
        } catch (const std::invalid_argument&) {
            // No hand the odds know (none can be on the table while the player decides):
            // the game's return, as between hands.
        }
    }
    if (advice_) {
        Label1->setText(MovesText(*advice_));
        Label2->setText(
            advice_->hit
                ? tr("次のカードでバーストする確率 %1").arg(PercentText(advice_->bustChance))
                : tr("HIT はできません"));
        Label3->setText(tr("ディーラーの最終合計（表のカード %1）").arg(RankName(up)));
        Chart1->SetFinish(odds::DealerFinishOf(up));
    } else {
        Label1->setText(tr("最善手での期待値 %1%").arg(SignedReturn(gameReturn_ * 100)));
        Label2->setText(tr("1 勝負あたり、賭け金に対して"));
        Label3->setText(tr("HIT か STAND を選ぶときは、\nそれぞれの期待値を示します"));
        Chart1->SetFinish(std::nullopt);
    }
    Announce();
}

void TAdvisor::ShowPage(int page) {
    if (Pages1->currentIndex() != page) {
        Pages1->setCurrentIndex(page); // comes back here
        return;
    }
    QWidget* shown = page == 0 ? Page1 : static_cast<QWidget*>(Page2);
    Page1->setVisible(shown == Page1);
    Page2->setVisible(shown == Page2);
    setFixedSize(kWidth, shown->geometry().bottom() + 1);
}

void TAdvisor::SetLastMove(const std::optional<skill::MoveGrade>& grade) {
    Label4->setText(grade ? GradeText(*grade) : QString());
}

QString TAdvisor::Summary() const {
    QStringList parts{tr("アドバイザー"), Label4->text()};
    if (advice_) {
        parts << MovesText(*advice_)
                     .remove(QStringLiteral("★"))
                     .replace(" / ", QCoreApplication::translate("Spoken", "、"));
        if (advice_->hit)
            parts << tr("%1 が有利").arg(MoveName(advice_->best));
        parts << Label2->text();
        if (const auto& finish = Chart1->Finish())
            parts << tr("ディーラーのバースト %1").arg(PercentText(finish->bust));
    } else {
        parts << Label1->text() << Label2->text();
    }
    return SpokenNews(parts);
}

void TAdvisor::Announce() {
    const QString summary = Summary();
    if (summary == told_ || !isVisible())
        return;
    told_ = summary;
    // Hidden first, so that the same news twice still appears anew.
    News1->hide();
    News1->setAccessibleName(summary);
    News1->show();
}

void TAdvisor::hideEvent(QHideEvent* event) {
    News1->hide();
    TDialogWindow::hideEvent(event);
}

void TAdvisor::showEvent(QShowEvent* event) {
    TDialogWindow::showEvent(event);
    told_.clear(); // what it shows on opening is said again
    Announce();
}
