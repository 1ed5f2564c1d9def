#pragma once
// The card table: the main window of the game, unit BJ102.
//
// The window is the view of GameState: every handler writes the game state and then sets
// captions, visibility and pictures. Qt calls the handlers through RunHandler, so a failure
// leaving a handler is shown in the error box and the program goes on with the next event;
// the handlers themselves never catch.

#include "picture.h"
#include "timer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <array>
#include <functional>
#include <memory>
#include <string>

inline constexpr const char* kTableCaption = "BLACK JACK Ver.1.02 by Tovrik";
inline constexpr const char* kGoodLuck = "Good Luck!";
inline constexpr int kClientWidth = 536;
inline constexpr int kClientHeight = 263;

// What a screen reader is told about the cards. The card a picture file shows, in words:
// "スペードのエース" for "A01.bmp" (A spades, B hearts, C diamonds, D clubs), "裏向き" for
// the back ("closed.bmp"), "空き" for an empty place ("no.bmp", or no picture yet); any other
// file by its name.
QString SpokenCard(const QString& fileName);
// The place of a card slot, 1 to 14: "ディーラー 1枚目" to "ディーラー 7枚目", then
// "プレイヤー 1枚目" to "プレイヤー 7枚目".
QString SlotPlaceName(int slot);

// A push button of the table. Its "&" letter is shown underlined, but the button takes no
// part in Qt's mnemonics (which would move the focus onto the button): the table window
// handles the accelerators itself and clicks the button where it is. Enter clicks the
// focused button like Space does.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

    // Sets the caption; the accessible name follows it, without the accelerator mark ("BET"
    // for "BET(&B)"), so that a screen reader hears STAND turn into BURST.
    void SetCaption(const QString& caption);
    // The upper-case letter after "&" in the caption, or a null character.
    QChar Accelerator() const;

    // Run when the keyboard focus arrives at the button by Tab, a mouse press or a call to
    // setFocus (not when the window is merely reactivated or a menu closes). Returns false
    // if the handler failed. When a mouse press brought the focus and the handler hid the
    // button or failed, the press ends there and no click follows.
    std::function<bool()> OnEnter;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool swallowPress_ = false;
};

// The longest text the stake field takes in at once: a paste (Ctrl+V or Shift+Insert, the
// context menu, the X11 selection with the middle button), a drop or an input method's
// commit, counted in UTF-16 units as the field counts its text. A longer one is refused
// whole and the field keeps what it held. The line edit keeps an undo step for every
// character it takes in and lays its whole text out anew, so that megabytes pasted held the
// window for seconds; this many go in at once and are far beyond any stake (the largest
// has ten digits). Typing and the keypad go on adding to the field without a bound.
inline constexpr qsizetype kMaxPasteLength = 65'536;

// The stake field: a line edit whose every way of taking in text from elsewhere holds to
// kMaxPasteLength. Otherwise it is the plain line edit, menu and all.
class TStakeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TStakeEdit(QWidget* parent = nullptr);

    // Pastes the clipboard as paste() does, unless its text is longer than kMaxPasteLength.
    void PasteWithinBound();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragRefused_ = false; // the drag over the field has too long a text
};

// The green table area below the menu bar: the "bare window" that keeps the keyboard focus
// when no control has it. Focusable by a click or by the program, never by Tab.
class TTableArea : public QWidget {
    Q_OBJECT
public:
    explicit TTableArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(Scheduler& scheduler = SystemScheduler(), QWidget* parent = nullptr);
    ~TForm1() override;

    // The menu.
    QMenu* KG1 = nullptr;
    QAction* Repeat1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* KR1 = nullptr;
    QAction* Best1 = nullptr;
    QAction* Clear1 = nullptr;
    QMenu* KH1 = nullptr;
    QAction* KH2 = nullptr;

    // The table area (client area) and its controls.
    TTableArea* Client = nullptr;
    TImage *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
           *Image5 = nullptr, *Image6 = nullptr, *Image7 = nullptr;
    TImage *Image8 = nullptr, *Image9 = nullptr, *Image10 = nullptr, *Image11 = nullptr,
           *Image12 = nullptr, *Image13 = nullptr, *Image14 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    QLabel *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
           *Label12 = nullptr, *Label13 = nullptr;
    TStakeEdit* Edit1 = nullptr;
    TButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
            *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr;
    TButton *Button9 = nullptr, *Button10 = nullptr, *Button11 = nullptr, *Button12 = nullptr,
            *Button13 = nullptr, *Button14 = nullptr, *Button15 = nullptr;

    // The one-shot timers: the opening deal (1 to 4), the dealer's reveal (5 to 10) and the
    // hand's result (11). Each step disables its own timer as its last action; a step whose
    // picture fails to load is reported once in the error box and its timer stops there
    // (TTimer stops a timer whose step failed), so the step is not retried.
    std::unique_ptr<TTimer> Timer1, Timer2, Timer3, Timer4, Timer5, Timer6, Timer7, Timer8, Timer9,
        Timer10, Timer11;

    // The card image of a slot, 1 to 14.
    TImage* SlotImage(int slot) const { return images_.at(slot - 1); }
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
    void Exit1Click();
    void Best1Click();
    void Clear1Click();
    void KH2Click();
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
    TButton* CreateButton(const char* name, int left, int top, int width, int height,
                          const char* caption, bool whiteText, int pixelHeight);
    QLabel* CreateLabel(const char* name, int left, int top, const char* text);
    void ConnectHandlers();
    void LoadWindowIcon();

    // A label's text; labels that size themselves to their text do so at once.
    void SetLabel(QLabel* label, const std::string& text);
    // Hides a control; if it has the keyboard focus, the focus goes to the bare window first
    // (Qt would pass it on to the next control in the focus order, which could be BET).
    void HideControl(QWidget* control);
    void FocusStakeField();
    void SetKeypadVisible(bool visible);
    void ShowNoCards();
    void AppendDigit(char digit);
    void WidenButton3();
    void RevealDealerCard(int slot, TTimer& timer);
    // The accelerators and Enter of the table; true when the key was used.
    bool HandleTableKey(QKeyEvent* event);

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
};

// The main window, created at start-up.
extern TForm1* Form1;
