// What the card table tells a screen reader while a hand runs. The handlers change pictures
// and labels; the names those carry are compared here, once a handler has returned, with
// what was last told, and what is new appears on the news line, a notification that screen
// readers speak as it is shown. The keyboard focus is never moved for it (moving it onto BET
// would place a stake, moving it off HIT would change what Enter does).

#include "rules/gamestate.h"
#include "rules/settlement.h"
#include "table/advisor.h"
#include "table/bj102.h"
#include "table/spoken.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QMetaObject>
#include <QScopeGuard>

void TForm1::StartSpeech() {
    News1 = new TNewsLine(TableArea);
    News1->setObjectName("News1");
    News1->setGeometry(0, 0, 1, 1);
    // What the table shows at the start is read by moving over it, not told as news.
    (void)News(false);
    toldStage_ = Stage();
    TableArea->setAccessibleName(SpokenTableName(toldStage_));
    connect(qApp, &QApplication::focusChanged, this, &TForm1::FocusChanged);
    menuBar()->installEventFilter(this);
    for (QMenu* menu : {KG1, KR1, KH1})
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QMetaObject::invokeMethod(this, &TForm1::MenuBarReleased, Qt::QueuedConnection);
        });
}

void TForm1::QueueSpeech() {
    if (speechQueued_)
        return;
    speechQueued_ = true;
    QMetaObject::invokeMethod(this, &TForm1::SpeakNews, Qt::QueuedConnection);
}

TableStage TForm1::Stage() const {
    if (!Button2->isHidden())
        return TableStage::Deciding;
    if (!Button3->isHidden())
        return Button3->accessibleName() == QLatin1String("BURST") ? TableStage::Busted
                                                                   : TableStage::StandOnly;
    if (!Button4->isHidden())
        return TableStage::Result;
    if (!Edit1->isHidden())
        return TableStage::Betting;
    if (Label13->text() == QLatin1String(kGameOver))
        return TableStage::GameOver;
    return Timer11->Enabled() ? TableStage::DealerPlays : TableStage::Dealing;
}

QStringList TForm1::News(bool withMoney) {
    QStringList news;
    const auto changed = [this](const QObject* object, const QString& name) {
        QString& told = toldNames_[object];
        if (told == name)
            return false;
        told = name;
        return true;
    };
    // The cards first, in the order of the slots; an emptied place is not news.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const TImage* image = SlotImage(slot);
        if (changed(image, image->accessibleName()) && image->FileName() != "no.bmp" &&
            !image->FileName().isEmpty())
            news << image->accessibleName();
    }
    // Then the totals, the message, the money and the counts. A total that is reset
    // or hidden ("?"), and the stake when it goes back to 0, are not news.
    for (QLabel* total : {Label2, Label4}) {
        const QString text = total->text();
        if (changed(total, total->accessibleName()) && text != "0" && text != "?")
            news << total->accessibleName();
    }
    if (changed(Label13, Label13->text()) && !Label13->text().isEmpty()) {
        // A hand that ends the game shows "GAME OVER!" over its result at once; both are
        // said.
        if (Label13->text() == QLatin1String(kGameOver) && !GameState.ResultText.empty())
            news << QString::fromStdString(GameState.ResultText);
        news << Label13->text();
    }
    for (QLabel* value : {Label7, Label8, Label11, Label12})
        if ((changed(value, value->accessibleName()) || (withMoney && value == Label7)) &&
            !(value == Label8 && value->text() == QLatin1String("0")))
            news << value->accessibleName();
    return news;
}

void TForm1::PlayEffect(const char* fileName, SoundMode mode) {
    if (Sound1->isChecked())
        sounds_.Play(fileName, mode);
}

void TForm1::PlayCardSound() {
    // Without the sound nothing is waited for, and the news goes out as it comes.
    if (!Sound1->isChecked())
        return;
    holdingSpeech_ = true;
    sounds_.Play("hit.wav", SoundMode::Sync);
    holdingSpeech_ = false;
    if (speechHeld_) {
        speechHeld_ = false;
        QueueSpeech();
    }
}

void TForm1::SpeakNews() {
    speechQueued_ = false;
    if (holdingSpeech_) {
        speechHeld_ = true;
        return;
    }
    // A new stage is said after what brought it.
    const TableStage stage = Stage();
    // The advisor follows the step once the table's own news of it is told (or not told).
    const auto followInAdvisor = qScopeGuard([this, stage] {
        if (advisor_ && advisor_->isVisible()) {
            advisor_->SetLastMove(lastGrade_);
            advisor_->Follow(stage, GameState);
        }
    });
    // A settled hand always says the bankroll, changed or not (a lost stake was taken at
    // the BET).
    const bool settled =
        stage != toldStage_ && (stage == TableStage::Result || stage == TableStage::GameOver);
    QStringList parts = News(settled);
    if (stage != toldStage_)
        parts << SpokenStage(stage);
    toldStage_ = stage;
    TableArea->setAccessibleName(SpokenTableName(stage));
    const QString news = SpokenNews(parts);

    QWidget* focus = QApplication::focusWidget();
    // Only the table's own controls: the player may be in a dialog, another program or the
    // menu (which Qt reports itself).
    if (!focus || !(focus == TableArea || TableArea->isAncestorOf(focus)) || !isActiveWindow())
        return;
    if (focusMoved_) {
        focusMoved_ = false;
        QAccessibleEvent arrived(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&arrived);
    }
    if (!news.isEmpty())
        Announce(news);
}

void TForm1::Announce(const QString& news) {
    // Hidden first, so that the same news twice still appears anew.
    News1->hide();
    News1->setAccessibleName(news);
    News1->show();
}

void TForm1::FocusChanged(QWidget* old, QWidget* now) {
    if (now && now == menuBar())
        menuOpenedFrom_ = old;
    if (!now || now->window() != this)
        return;
    focusMoved_ = true;
    QueueSpeech();
}

void TForm1::MenuBarReleased() {
    if (QApplication::focusWidget() != menuBar() || QApplication::activePopupWidget())
        return;
    // The menu bar gives the focus back to the control it took it from; when that one has
    // been hidden meanwhile (the stake field after Alt+B) the focus would stay in the bar,
    // where the plain letters do nothing.
    if (menuOpenedFrom_ && !menuOpenedFrom_->isHidden() && menuOpenedFrom_->window() == this)
        return;
    TableArea->setFocus(Qt::MenuBarFocusReason);
}
