#pragma once
// The card table: the main window of the game, unit BJ102.
//
// The window is the view of GameState: every handler writes the game state and then sets
// captions, visibility and pictures. Qt calls the handlers through RunHandler, so a failure
// leaving a handler is shown in the error box and the program goes on with the next event;
// the handlers themselves never catch. The handlers are in bj102.cpp, the construction of
// the window and the wiring of its events in bj102_build.cpp.

#include "platform/button.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "record/settings.h"
#include "rules/gamestate.h"
#include "rules/skill.h"
#include "table/spoken.h"
#include "table/tablewidgets.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

class SessionStats;
class TAdvisor;
class TStatsWindow;

inline constexpr const char* kTableCaption = "BLACK JACK Ver.1.02 by Tovrik";
inline constexpr const char* kGoodLuck = "Good Luck!";
inline constexpr int kClientWidth = 536;
inline constexpr int kClientHeight = 263;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The game's timers run on the scheduler, its sounds play through the player.
    explicit TForm1(Scheduler& scheduler = SystemScheduler(),
                    SoundPlayer& sounds = SystemSoundPlayer(), QWidget* parent = nullptr);
    ~TForm1() override;

    // The menu.
    QMenu* KG1 = nullptr;       // "ゲーム(&G)"
    QAction* Repeat1 = nullptr; // "やり直し(&R)", F5: a new game (FormCreate)
    QAction* Sound1 = nullptr;  // "効果音(&O)", checkable: the sounds on or off (settings)
    QAction* Exit1 = nullptr;   // "終了(&E)", F10, Ctrl+Q: closes the table, ending the game
    QMenu* KR1 = nullptr;       // "記録(&R)"
    QAction* Best1 = nullptr;   // "最高記録(&B)": shows the record dialog
    QAction* Stats1 = nullptr;  // "統計(&T)": shows the statistics window
    QAction* Clear1 = nullptr; // "記録クリア(&C)": clears the record after a warning, and ends
    QMenu* KH1 = nullptr;      // "ヘルプ(&P)"
    QAction* KH2 = nullptr;    // "ヘルプ(&P)", F1: shows the help dialog
    QAction* Advice1 = nullptr; // "アドバイザー(&A)", F2: opens or closes the advisor
    // "言語(&L)": the language, one of three, kept in the settings for the next start.
    QMenu* Language1 = nullptr;
    QAction* Automatic1 = nullptr; // "自動": the desktop's display language
    QAction* Japanese1 = nullptr;  // "日本語"
    QAction* English1 = nullptr;   // "English"

    // The table area (client area) and its controls.
    TTableArea* TableArea = nullptr; // the green table below the menu bar
    TImage* Image1 = nullptr;        // the dealer's first card, dealt face up
    TImage* Image2 = nullptr;        // the dealer's second card, dealt face down, turned at STAND
    TImage* Image3 = nullptr;        // the dealer's third card, drawn after STAND
    TImage* Image4 = nullptr;        // the dealer's fourth card
    TImage* Image5 = nullptr;        // the dealer's fifth card
    TImage* Image6 = nullptr;        // the dealer's sixth card
    TImage* Image7 = nullptr;        // the dealer's seventh card
    TImage* Image8 = nullptr;        // the player's first card
    TImage* Image9 = nullptr;        // the player's second card
    TImage* Image10 = nullptr;       // the player's third card, drawn by HIT
    TImage* Image11 = nullptr;       // the player's fourth card
    TImage* Image12 = nullptr;       // the player's fifth card
    TImage* Image13 = nullptr;       // the player's sixth card
    TImage* Image14 = nullptr;       // the player's seventh card
    QLabel* Label1 = nullptr;        // "DEALER"
    QLabel* Label2 = nullptr;        // the dealer's total; "?" while a card is face down
    QLabel* Label3 = nullptr;        // "PLAYER"
    QLabel* Label4 = nullptr;        // the player's total
    QLabel* Label5 = nullptr;        // "YEN"
    QLabel* Label6 = nullptr;        // "BET"
    QLabel* Label7 = nullptr;        // the bankroll
    QLabel* Label8 = nullptr;        // the stake of the hand in play, in the stake field's place
    QLabel* Label9 = nullptr;        // "WIN"
    QLabel* Label10 = nullptr;       // "LOSE"
    QLabel* Label11 = nullptr;       // hands won
    QLabel* Label12 = nullptr;       // hands lost
    QLabel* Label13 = nullptr;       // the message line: "Good Luck!", the result, "GAME OVER!"
    TStakeEdit* Edit1 = nullptr;     // the stake field, shown while no hand is in play
    TButton* Button1 = nullptr;      // "BET(&B)": places the stake and deals
    TButton* Button2 = nullptr;      // "HIT(&H)": draws a card
    TButton* Button3 = nullptr;      // "STAND(&S)", "BURST(&S)" over 21: the dealer's turn
    TButton* Button4 = nullptr;      // "NEXT(&N)": back to the stake for the next hand
    TButton* Button5 = nullptr;      // keypad "0"
    TButton* Button6 = nullptr;      // keypad "1"
    TButton* Button7 = nullptr;      // keypad "2"
    TButton* Button8 = nullptr;      // keypad "3"
    TButton* Button9 = nullptr;      // keypad "4"
    TButton* Button10 = nullptr;     // keypad "5"
    TButton* Button11 = nullptr;     // keypad "6"
    TButton* Button12 = nullptr;     // keypad "7"
    TButton* Button13 = nullptr;     // keypad "8"
    TButton* Button14 = nullptr;     // keypad "9"
    TButton* Button15 = nullptr;     // "CLEAR(&C)": empties the stake field
    // The news line for screen readers: unseen, named with what the last step changed.
    TNewsLine* News1 = nullptr;

    // The one-shot timers: the opening deal (1 to 4), the dealer's reveal (5 to 10) and the
    // hand's result (11). Each step disables its own timer as its last action; a step whose
    // picture fails to load is reported once in the error box and its timer stops there
    // (TTimer stops a timer whose step failed), so the step is not retried.
    std::unique_ptr<TTimer> Timer1;  // deals the dealer's first card (Image1)
    std::unique_ptr<TTimer> Timer2;  // deals the player's first card (Image8)
    std::unique_ptr<TTimer> Timer3;  // deals the dealer's second card face down (Image2)
    std::unique_ptr<TTimer> Timer4;  // deals the player's second card; HIT and STAND appear
    std::unique_ptr<TTimer> Timer5;  // turns the dealer's second card over
    std::unique_ptr<TTimer> Timer6;  // shows the dealer's third card
    std::unique_ptr<TTimer> Timer7;  // shows the dealer's fourth card
    std::unique_ptr<TTimer> Timer8;  // shows the dealer's fifth card
    std::unique_ptr<TTimer> Timer9;  // shows the dealer's sixth card
    std::unique_ptr<TTimer> Timer10; // shows the dealer's seventh card
    std::unique_ptr<TTimer> Timer11; // shows the hand's result; NEXT appears

    // The card image of a slot, 1 to 14.
    TImage* SlotImage(int slot) const { return images_.at(slot - 1); }
    // The advisor window, created when first opened (closed at start, and every new table
    // starts with it closed).
    TAdvisor* Advisor() const { return advisor_.get(); }
    // The statistics window, created when first opened.
    TStatsWindow* StatsWindow() const { return statsWindow_.get(); }
    // What is counted for the statistics (sessionstats.h), from the table's creation on.
    SessionStats& Statistics() const { return *statistics_; }
    // All buttons, Button1 first.
    const std::array<TButton*, 15>& Buttons() const { return buttons_; }

    // Handlers, named after their control and event.
    void FormCreate(); // creation and Restart: a new game
    void FormClose();  // saves the best record; a failure keeps the window open
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button15Click();
    void Sound1Click();
    void Exit1Click();
    void Best1Click();
    void Stats1Click();
    void Clear1Click();
    void KH2Click();
    void Advice1Click();
    void Language1Click(LanguageChoice choice);
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();
    void Timer6Timer();
    void Timer7Timer();
    void Timer8Timer();
    void Timer9Timer();
    void Timer10Timer();
    void Timer11Timer();

signals:
    // The window has closed (FormClose returned normally, or a close was refused before):
    // the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateMenu();
    void CreateControls();
    // Accessible names and descriptions, once all controls exist. Captions name themselves;
    // a value label's name says what it holds, with the value; a card image's name is its
    // place and the card it shows, renewed whenever its picture changes.
    void NameControls();
    void UpdateCardName(int slot);
    void UpdateValueName(QLabel* label);

    // What a screen reader hears as the game goes on (bj102_speech.cpp): the news of each
    // step (the cards that appeared, the totals, the result and the bankroll) is shown on
    // News1, and the table area's name says where the hand stands. The news is gathered
    // while a handler runs and told once it has returned.
    void StartSpeech();
    void QueueSpeech();
    void SpeakNews();
    TableStage Stage() const;
    // What changed since the news was last told; withMoney adds the bankroll in any case.
    QStringList News(bool withMoney);
    void Announce(const QString& news);
    void FocusChanged(QWidget* old, QWidget* now);
    // Returns the focus from the menu bar to the table when the control it came from has been
    // hidden meanwhile.
    void MenuBarReleased();
    TButton* CreateButton(const char* name, int left, int top, int width, int height,
                          const char* caption, bool whiteText, int pixelHeight);
    QLabel* CreateLabel(const char* name, int left, int top, const char* text);
    void ConnectHandlers();
    void LoadWindowIcon();
    // The accelerators and Enter of the table; true when the key was used.
    bool HandleTableKey(QKeyEvent* event);

    // A label's text; labels that size themselves to their text do so at once.
    void SetLabel(QLabel* label, const std::string& text);
    // Hides a control; if it has the keyboard focus, the focus goes to the bare window first
    // (Qt would pass it on to the next control in the focus order, which could be BET).
    void HideControl(QWidget* control);
    void FocusStakeField();
    void SetKeypadVisible(bool visible);
    void ShowNoCards();
    void AppendDigit(char digit);
    void WidenStandButton();
    void RevealDealerCard(int slot, TTimer& timer);
    // Plays a card's sound and waits for its end. The wait takes the program's events
    // (soundwait.h), the news queued meanwhile among them: that news is told once the
    // step is done, as it would be without the wait.
    void PlayCardSound();

    // Plays a sound through sounds_ while the sound switch is on; nothing otherwise.
    void PlayEffect(const char* fileName, SoundMode mode);

    // Where the cards' and the results' sounds are played.
    SoundPlayer& sounds_;
    std::array<TImage*, 14> images_{};
    std::array<TButton*, 15> buttons_{};
    // A close failed in FormClose and was refused: the next one ends the program.
    bool closeRefused_ = false;

    // The value labels, with what a screen reader says before and after the value.
    struct SpokenValue {
        QLabel* label = nullptr;
        const char* title = "";
        const char* unit = "";
    };
    std::array<SpokenValue, 7> spokenValues_{};
    // What was last told of each card image and value label, by the name they then had.
    std::map<const QObject*, QString> toldNames_;
    TableStage toldStage_ = TableStage::Betting;
    bool speechQueued_ = false;
    // A card's sound is waited for; news that came due meanwhile waits for its end.
    bool holdingSpeech_ = false;
    bool speechHeld_ = false;
    // The focus moved since the news was last told: a handler that ran on the focus arriving
    // (BET) may have moved it on before Qt reported the arrival, so it is reported again.
    bool focusMoved_ = false;
    // Where the menu bar took the focus from.
    QPointer<QWidget> menuOpenedFrom_;
    // Follows each step the table shows while it is open; it never touches the game.
    std::unique_ptr<TAdvisor> advisor_;
    // The statistics, fed by the handlers; they never touch the game either.
    std::unique_ptr<SessionStats> statistics_;
    std::unique_ptr<TStatsWindow> statsWindow_;
    // The grade of the hand's last HIT or STAND, for the advisor; none before the hand's
    // first move.
    std::optional<skill::MoveGrade> lastGrade_;
};

// The main window, created at start-up.
extern TForm1* Form1;

// The game state the table shows; starts zeroed.
extern TGameState GameState;

// The picture file of the card in GameState's slot.
inline std::string CardPicture(int slot) {
    return CardPicture(GameState, slot);
}
