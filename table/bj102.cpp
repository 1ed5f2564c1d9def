// The card table's handlers, in the order the game runs them: a new game, the stake, the
// deal, HIT, STAND with the dealer's play and the result, NEXT; then the menu and the close.
// The window is built, and its events wired to these, in bj102_build.cpp.

#include "table/bj102.h"

#include "help/bj102h.h"
#include "platform/errorbox.h"
#include "platform/messagedlg.h"
#include "platform/sound.h"
#include "record/bestrecord.h"
#include "record/bj102d.h"
#include "record/settings.h"
#include "rtl/rtl.h"
#include "rules/gamestate.h"
#include "rules/settlement.h"
#include "table/advisor.h"
#include "table/sessionstats.h"
#include "table/speeds.h"
#include "table/statswindow.h"

#include <QString>
#include <optional>

using rtl::IntToStr;
using rtl::StrToInt;

TForm1* Form1 = nullptr;
TGameState GameState;

namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// ---------------------------------------------------------------------------------------
// A new game and the stake

void TForm1::FormCreate() {
    GameState.Money = 500;
    GameState.Wins = 0;
    GameState.Losses = 0;
    // A new game saves at its close, whatever the clear-record question was answered before.
    GameState.ClearAnswer = mrNone;
    statistics_->NewGame(GameState.Money);
    lastGrade_.reset();

    Edit1->show();
    Label8->hide();
    Button1->show();
    HideControl(Button2);
    HideControl(Button3);
    HideControl(Button4);
    SetKeypadVisible(true);

    ShowNoCards();

    SetLabel(Label2, "0");
    SetLabel(Label4, "0");
    SetLabel(Label7, IntToStr(GameState.Money));
    SetLabel(Label11, IntToStr(GameState.Wins));
    SetLabel(Label12, IntToStr(GameState.Losses));
    SetLabel(Label13, kGoodLuck);
    Edit1->setText(QString());

    if (GameState.CardPos > 0)
        FocusStakeField();
}

void TForm1::Button5Click() {
    AppendDigit('0');
}
void TForm1::Button6Click() {
    AppendDigit('1');
}
void TForm1::Button7Click() {
    AppendDigit('2');
}
void TForm1::Button8Click() {
    AppendDigit('3');
}
void TForm1::Button9Click() {
    AppendDigit('4');
}
void TForm1::Button10Click() {
    AppendDigit('5');
}
void TForm1::Button11Click() {
    AppendDigit('6');
}
void TForm1::Button12Click() {
    AppendDigit('7');
}
void TForm1::Button13Click() {
    AppendDigit('8');
}
void TForm1::Button14Click() {
    AppendDigit('9');
}

void TForm1::Button15Click() {
    Edit1->setText(QString());
}

// ---------------------------------------------------------------------------------------
// BET and the opening deal

void TForm1::Button1Click() {
    const int stake = StrToInt(Edit1->text().toStdString());
    // A refused stake changes nothing, not even Bet: a pending STAND of an abandoned hand
    // must not pay out a stake that was never placed.
    if (stake <= 0 || stake > GameState.Money)
        return;
    GameState.Bet = stake;

    HideControl(Edit1);
    Label8->show();
    HideControl(Button1);
    SetKeypadVisible(false);

    GameState.Money -= GameState.Bet;
    SetLabel(Label7, IntToStr(GameState.Money));
    SetLabel(Label8, IntToStr(GameState.Bet));

    DealCards(GameState);

    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);
    Timer3->SetEnabled(true);
    Timer4->SetEnabled(true);

    CountOpeningCards(GameState);
    statistics_->Deal(GameState, GameState.Bet, GameState.Money + GameState.Bet);
    lastGrade_.reset();
}

void TForm1::Timer1Timer() {
    ShowCard(*Image1, CardPicture(GameState, 1));
    PlayCardSound();
    Timer1->SetEnabled(false);
}

void TForm1::Timer2Timer() {
    ShowCard(*Image8, CardPicture(GameState, 8));
    PlayCardSound();
    Timer2->SetEnabled(false);
}

void TForm1::Timer3Timer() {
    ShowCard(*Image2, "closed.bmp");
    PlayCardSound();
    Timer3->SetEnabled(false);
}

void TForm1::Timer4Timer() {
    ShowCard(*Image9, CardPicture(GameState, 9));
    PlayCardSound();
    SetLabel(Label2, "?");
    SetLabel(Label4, IntToStr(GameState.PlayerTotal));
    Button2->show();
    Button3->show();
    if (GameState.PlayerTotal == 21) {
        HideControl(Button2);
        WidenStandButton();
    }
    Timer4->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------
// HIT

void TForm1::Button2Click() {
    if (GameState.CardPos >= kLastPlayerSlot)
        return; // HIT is hidden once the seventh card is out
    lastGrade_ = statistics_->Decide(GameState, odds::Move::Hit);
    const int n = ++GameState.CardPos;
    // A picture that fails ends the step with its box: the card is neither counted nor heard.
    ShowCard(*SlotImage(n), CardPicture(GameState, n));
    CountPlayerCard(GameState);
    PlayCardSound();
    if (n == kLastPlayerSlot) {
        HideControl(Button2);
        WidenStandButton();
    }
    if (GameState.PlayerTotal > 21) {
        HideControl(Button2);
        Button3->SetCaption("BURST(&S)");
        WidenStandButton();
    }
    SetLabel(Label4, IntToStr(GameState.PlayerTotal));
}

// ---------------------------------------------------------------------------------------
// STAND: the dealer's play and the settlement

void TForm1::Button3Click() {
    lastGrade_ = statistics_->Decide(GameState, odds::Move::Stand);
    HideControl(Button2);
    HideControl(Button3);
    Timer5->SetEnabled(true);

    TTimer* const reveal[] = {Timer6.get(), Timer7.get(), Timer8.get(), Timer9.get(),
                              Timer10.get()};
    for (int slot : PlayDealer(GameState))
        if (slot >= 3 && slot <= kLastDealerSlot)
            reveal[slot - 3]->SetEnabled(true);

    Timer11->SetInterval(ResultDelayMs(GameState.DealerCount));
    BookSettlement(GameState, SettleHand(GameState));
    Timer11->SetEnabled(true);
    // Counted once the result is shown (Timer11).
    statistics_->Settle(GameState);
}

void TForm1::Timer5Timer() {
    RevealDealerCard(2, *Timer5);
}
void TForm1::Timer6Timer() {
    RevealDealerCard(3, *Timer6);
}
void TForm1::Timer7Timer() {
    RevealDealerCard(4, *Timer7);
}
void TForm1::Timer8Timer() {
    RevealDealerCard(5, *Timer8);
}
void TForm1::Timer9Timer() {
    RevealDealerCard(6, *Timer9);
}
void TForm1::Timer10Timer() {
    RevealDealerCard(7, *Timer10);
}

// ---------------------------------------------------------------------------------------
// The hand's result, and NEXT

void TForm1::Timer11Timer() {
    SetLabel(Label2, IntToStr(GameState.DealerTotal));
    SetLabel(Label7, IntToStr(GameState.Money));
    SetLabel(Label8, "0");
    SetLabel(Label11, IntToStr(GameState.Wins));
    SetLabel(Label12, IntToStr(GameState.Losses));
    SetLabel(Label13, GameState.ResultText);

    Button3->SetCaption("STAND(&S)");
    Button3->setGeometry(424, Button3->y(), 81, Button3->height());

    Button4->show();
    if (GameState.Money <= 0) {
        SetLabel(Label13, kGameOver);
        HideControl(Button4);
    }

    if (GameState.ResultTally == Tally::Loss)
        PlayEffect("lose.wav", SoundMode::Async);
    else if (GameState.ResultTally == Tally::Win)
        PlayEffect("win.wav", SoundMode::Async);

    statistics_->Count();
    Timer11->SetEnabled(false);
}

void TForm1::Button4Click() {
    Edit1->show();
    Label8->hide();
    Button1->show();
    HideControl(Button4);
    SetKeypadVisible(true);

    ShowNoCards();

    SetLabel(Label2, "0");
    SetLabel(Label4, "0");
    SetLabel(Label13, kGoodLuck);
    Edit1->setText(QString());

    FocusStakeField();
}

// ---------------------------------------------------------------------------------------
// The menu and the close

void TForm1::Best1Click() {
    if (!Form2)
        return;
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TForm1::Stats1Click() {
    if (!statsWindow_)
        statsWindow_ = std::make_unique<TStatsWindow>(*statistics_);
    statsWindow_->show();
    statsWindow_->raise();
    statsWindow_->activateWindow();
}

void TForm1::KH2Click() {
    if (!Form3)
        return;
    Form3->show();
    Form3->raise();
    Form3->activateWindow();
}

void TForm1::Advice1Click() {
    if (!advisor_)
        advisor_ = std::make_unique<TAdvisor>();
    if (advisor_->isVisible()) {
        advisor_->close();
        return;
    }
    advisor_->SetLastMove(lastGrade_);
    advisor_->Follow(Stage(), GameState);
    // The advisor asks to be shown without the activation; where the platform hands it to a
    // new window all the same, the table takes it back, with its keys and its news.
    const bool tableActive = isActiveWindow();
    advisor_->show();
    if (tableActive)
        activateWindow();
}

void TForm1::Clear1Click() {
    const ModalResult before = GameState.ClearAnswer;
    GameState.ClearAnswer = AskClearRecord();
    if (GameState.ClearAnswer != mrYes)
        return;
    // The yes stands for a record that was cleared: one that could not be cleared leaves
    // the later closes saving as they did before the question.
    try {
        WriteClearedRecord();
    } catch (...) {
        GameState.ClearAnswer = before;
        throw;
    }
    close();
}

// The switch takes effect at once, and the next start keeps it. A store that refuses the
// save is reported; the switch stays as chosen for this run.
void TForm1::Sound1Click() {
    CurrentSettings().sound = Sound1->isChecked();
    WriteSettings(CurrentSettings());
}

// The choice is kept for the next start, which shows every window in that language; the
// windows open now keep theirs.
void TForm1::Language1Click(LanguageChoice choice) {
    if (CurrentSettings().language == choice)
        return;
    CurrentSettings().language = choice;
    WriteSettings(CurrentSettings());
    MessageDlgInformation(tr("言語は次に起動したときから変わります。"));
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::FormClose() {
    // A hand whose result is booked counts, as it does in the record; one still in play
    // does not.
    statistics_->Flush();
    const std::optional<int> storedBest =
        SaveRecordOnClose(GameState.Money, GameState.Wins, GameState.Losses, GameState.ClearAnswer);
    if (storedBest)
        GameState.StoredBest = *storedBest;
}

// ---------------------------------------------------------------------------------------
// What the handlers do to the controls

void TForm1::SetLabel(QLabel* label, const std::string& text) {
    label->setText(FromStd(text));
    if (label != Label13)
        label->adjustSize();
    UpdateValueName(label);
}

void TForm1::HideControl(QWidget* control) {
    if (control->hasFocus() || (focusWidget() == control && !isActiveWindow()))
        TableArea->setFocus(Qt::OtherFocusReason);
    control->hide();
    QueueSpeech(); // the stage may have changed with it
}

void TForm1::FocusStakeField() {
    Edit1->setFocus(Qt::OtherFocusReason);
    // Restart chosen from a dialog's shortcut brings the table to the front, where the
    // keyboard focus now is.
    if (isVisible() && !isActiveWindow())
        activateWindow();
}

void TForm1::SetKeypadVisible(bool visible) {
    // The digits and CLEAR, Button5 to Button15.
    for (TButton* button : {Button5, Button6, Button7, Button8, Button9, Button10, Button11,
                            Button12, Button13, Button14, Button15}) {
        if (visible)
            button->show();
        else
            HideControl(button);
    }
}

void TForm1::ShowNoCards() {
    for (TImage* image : images_)
        ShowCard(*image, "no.bmp");
}

void TForm1::AppendDigit(char digit) {
    Edit1->setText(Edit1->text() + QChar::fromLatin1(digit));
}

void TForm1::WidenStandButton() {
    Button3->setGeometry(360, Button3->y(), 113, Button3->height());
}

void TForm1::RevealDealerCard(int slot, TTimer& timer) {
    ShowCard(*SlotImage(slot), CardPicture(GameState, slot));
    PlayCardSound();
    timer.SetEnabled(false);
}
