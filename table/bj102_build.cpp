// The card table's construction: the window, its menu and controls as designed, their names
// for screen readers, and the wiring that brings Qt's events to the handlers in bj102.cpp.

#include "platform/colours.h"
#include "platform/errorbox.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/sound.h"
#include "record/settings.h"
#include "rules/gamestate.h"
#include "table/advisor.h"
#include "table/bj102.h"
#include "table/sessionstats.h"
#include "table/speeds.h"
#include "table/spoken.h"
#include "table/statswindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <limits>

namespace {

const QColor kMessageYellow(255, 255, 0);
// The face of the buttons with white captions: the style's light grey would swallow the
// white text. Dark enough that the white stays legible (above 4.5:1) on the face as the
// style draws it, a gradient lighter than this colour.
const QColor kDarkButtonFace(80, 80, 80);

// The window icon lies in icons/ beside the pictures: the 16-colour icon file with its
// 32 x 32 and 16 x 16 images, or else the same sizes drawn as PNG.
const char* const kIconFile = "icons/blackjack.ico";
const char* const kIconImages[] = {"icons/blackjack-16.png", "icons/blackjack-32.png"};
// The same design drawn at the sizes a display of 1.5 or 2 times the density asks for.
const char* const kDenseIconImages[] = {"icons/blackjack-48.png", "icons/blackjack-64.png"};

QFont TableFont(int pixelHeight, bool bold) {
    return DesignFont(kProportionalGothic, pixelHeight, bold);
}

// A label's text colour, in every state: the label is transparent over the table's green.
void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    palette.setColor(QPalette::Disabled, role, color);
    widget->setPalette(palette);
}

// The card images are pictures to assistive technology, not empty panes; the news line is a
// notification.
QAccessibleInterface* CardImageAccessible(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TImage"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (className == QLatin1String("TNewsLine"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The window and its controls

TForm1::TForm1(Scheduler& scheduler, SoundPlayer& sounds, QWidget* parent)
    : QMainWindow(parent), sounds_(sounds) {
    setObjectName("Form1");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(kTableCaption);
    setFont(TableFont(12, false));
    LoadWindowIcon();

    static const bool imagesArePictures = [] {
        QAccessible::installFactory(CardImageAccessible);
        return true;
    }();
    (void)imagesArePictures;

    CreateMenu();
    CreateControls();
    NameControls();
    statistics_ = std::make_unique<SessionStats>(std::make_unique<StatsStore>());
    statistics_->OnChange = [this] {
        if (statsWindow_ && statsWindow_->isVisible())
            statsWindow_->Refresh();
    };

    Timer1 = std::make_unique<TTimer>(scheduler);
    Timer2 = std::make_unique<TTimer>(scheduler);
    Timer3 = std::make_unique<TTimer>(scheduler);
    Timer4 = std::make_unique<TTimer>(scheduler);
    Timer5 = std::make_unique<TTimer>(scheduler);
    Timer6 = std::make_unique<TTimer>(scheduler);
    Timer7 = std::make_unique<TTimer>(scheduler);
    Timer8 = std::make_unique<TTimer>(scheduler);
    Timer9 = std::make_unique<TTimer>(scheduler);
    Timer10 = std::make_unique<TTimer>(scheduler);
    Timer11 = std::make_unique<TTimer>(scheduler);
    Timer1->SetInterval(DealDelayMs(1));
    Timer2->SetInterval(DealDelayMs(2));
    Timer3->SetInterval(DealDelayMs(3));
    Timer4->SetInterval(DealDelayMs(4));
    Timer5->SetInterval(RevealDelayMs(2));
    Timer6->SetInterval(RevealDelayMs(3));
    Timer7->SetInterval(RevealDelayMs(4));
    Timer8->SetInterval(RevealDelayMs(5));
    Timer9->SetInterval(RevealDelayMs(6));
    Timer10->SetInterval(RevealDelayMs(7));
    // STAND sets it for the dealer's cards before each use; until then, for a dealer who
    // stands on two.
    Timer11->SetInterval(ResultDelayMs(2));

    ConnectHandlers();

    // Exactly the client area under the menu bar, and no resizing.
    TableArea->setFixedSize(kClientWidth, kClientHeight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The size settles now, before the window exists: a resize after it has been created
    // would hand the window system a client position, and the window manager would put
    // the client area, not the frame, at the design's position.
    layout()->activate();
    move(44, 62);

    // The first activation of the window puts the focus in the stake field.
    Edit1->setFocus(Qt::OtherFocusReason);

    RunHandler([this] { FormCreate(); });
    StartSpeech();
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
    // Qt moves the focus and hides the menus while it takes the window apart, after this
    // destructor has run: no slot of the table may run on what is left of it then.
    disconnect(qApp, &QApplication::focusChanged, this, &TForm1::FocusChanged);
    for (QMenu* menu : {KG1, KR1, KH1, Language1})
        menu->disconnect(this);
}

void TForm1::LoadWindowIcon() {
    // Found where the pictures are: in the current folder, else in the game's own.
    const auto add = [](QIcon& icon, const char* name) {
        const QString path = GameFilePath(QString::fromLatin1(name));
        if (QFileInfo::exists(path))
            icon.addFile(path);
    };
    QIcon icon;
    add(icon, kIconFile);
    if (icon.availableSizes().isEmpty()) {
        icon = QIcon();
        for (const char* name : kIconImages)
            add(icon, name);
    }
    if (!icon.isNull())
        for (const char* name : kDenseIconImages)
            add(icon, name);
    if (!icon.isNull())
        setWindowIcon(icon);
}

void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    KG1 = bar->addMenu(tr("ゲーム(&G)"));
    KG1->setObjectName("KG1");
    Repeat1 = KG1->addAction(tr("やり直し(&R)"));
    Repeat1->setObjectName("Repeat1");
    Repeat1->setShortcut(QKeySequence(Qt::Key_F5));
    Sound1 = KG1->addAction(tr("効果音(&O)"));
    Sound1->setObjectName("Sound1");
    Sound1->setCheckable(true);
    Sound1->setChecked(CurrentSettings().sound);
    Exit1 = KG1->addAction(tr("終了(&E)"));
    Exit1->setObjectName("Exit1");
    // F10 as designed, shown in the menu; Ctrl+Q as every desktop quits.
    Exit1->setShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    KR1 = bar->addMenu(tr("記録(&R)"));
    KR1->setObjectName("KR1");
    Best1 = KR1->addAction(tr("最高記録(&B)"));
    Best1->setObjectName("Best1");
    Stats1 = KR1->addAction(tr("統計(&T)"));
    Stats1->setObjectName("Stats1");
    Clear1 = KR1->addAction(tr("記録クリア(&C)"));
    Clear1->setObjectName("Clear1");

    KH1 = bar->addMenu(tr("ヘルプ(&P)"));
    KH1->setObjectName("KH1");
    KH2 = KH1->addAction(tr("ヘルプ(&P)"));
    KH2->setObjectName("KH2");
    KH2->setShortcut(QKeySequence(Qt::Key_F1));
    Advice1 = KH1->addAction(tr("アドバイザー(&A)"));
    Advice1->setObjectName("Advice1");
    Advice1->setShortcut(QKeySequence(Qt::Key_F2));
    // The languages, each named in its own script, so that a player who cannot read the one
    // shown finds their own.
    Language1 = KH1->addMenu(tr("言語(&L)"));
    Language1->setObjectName("Language1");
    auto* languages = new QActionGroup(Language1);
    const std::pair<QAction**, LanguageChoice> choices[] = {
        {&Automatic1, LanguageChoice::Automatic},
        {&Japanese1, LanguageChoice::Japanese},
        {&English1, LanguageChoice::English}};
    Automatic1 = Language1->addAction(tr("自動"));
    Japanese1 = Language1->addAction(QStringLiteral("日本語"));
    English1 = Language1->addAction(QStringLiteral("English"));
    Automatic1->setObjectName("Automatic1");
    Japanese1->setObjectName("Japanese1");
    English1->setObjectName("English1");
    for (const auto& [action, choice] : choices) {
        (*action)->setCheckable(true);
        (*action)->setChecked(CurrentSettings().language == choice);
        languages->addAction(*action);
    }

    // The shortcuts also work while the record or help dialog is the active window.
    for (QAction* action : {Repeat1, Exit1, Best1, Stats1, Clear1, KH2, Advice1})
        action->setShortcutContext(Qt::ApplicationShortcut);
    for (QMenu* menu : {KG1, KR1, KH1, Language1})
        menu->setFont(font());
}

QLabel* TForm1::CreateLabel(const char* name, int left, int top, const char* text) {
    auto* label = new QLabel(TableArea);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(TableFont(13, true));
    SetColor(label, QPalette::WindowText, Qt::white);
    label->move(left, top);
    SetLabel(label, text);
    return label;
}

TButton* TForm1::CreateButton(const char* name, int left, int top, int width, int height,
                              const char* caption, bool whiteText, int pixelHeight) {
    auto* button = new TButton(TableArea);
    button->setObjectName(name);
    button->setFont(TableFont(pixelHeight, true));
    UseDesignColours(button, whiteText ? Qt::white : Qt::black,
                     whiteText ? kDarkButtonFace : kDesignFace);
    button->setGeometry(left, top, width, height);
    button->SetCaption(QString::fromUtf8(caption));
    button->installEventFilter(this);
    return button;
}

void TForm1::CreateControls() {
    TableArea = new TTableArea(this);
    TableArea->setObjectName("TableArea");
    setCentralWidget(TableArea);
    TableArea->installEventFilter(this);

    for (int slot = 1; slot <= 14; ++slot) {
        auto* image = new TImage(TableArea);
        image->setObjectName(QString("Image%1").arg(slot));
        const int column = slot <= 7 ? slot - 1 : slot - 8;
        image->setGeometry(80 + 64 * column, slot <= 7 ? 16 : 112, 55, 79);
        images_[slot - 1] = image;
    }
    Image1 = images_[0];
    Image2 = images_[1];
    Image3 = images_[2];
    Image4 = images_[3];
    Image5 = images_[4];
    Image6 = images_[5];
    Image7 = images_[6];
    Image8 = images_[7];
    Image9 = images_[8];
    Image10 = images_[9];
    Image11 = images_[10];
    Image12 = images_[11];
    Image13 = images_[12];
    Image14 = images_[13];

    Label1 = CreateLabel("Label1", 8, 40, "DEALER");
    Label2 = CreateLabel("Label2", 32, 56, "0");
    Label3 = CreateLabel("Label3", 8, 136, "PLAYER");
    Label4 = CreateLabel("Label4", 32, 152, "0");
    Label5 = CreateLabel("Label5", 200, 208, "YEN");
    Label7 = CreateLabel("Label7", 240, 208, "500");
    Label6 = CreateLabel("Label6", 200, 232, "BET");
    Label8 = CreateLabel("Label8", 240, 232, "0");
    Label9 = CreateLabel("Label9", 8, 176, "WIN");
    Label11 = CreateLabel("Label11", 48, 176, "0");
    Label10 = CreateLabel("Label10", 8, 192, "LOSE");
    Label12 = CreateLabel("Label12", 48, 192, "0");

    // The message line: fixed size, yellow, large, centred.
    Label13 = new QLabel(TableArea);
    Label13->setObjectName("Label13");
    Label13->setTextFormat(Qt::PlainText);
    Label13->setFont(TableFont(21, true));
    SetColor(Label13, QPalette::WindowText, kMessageYellow);
    Label13->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label13->setGeometry(24, 216, 161, 25);

    Edit1 = new TStakeEdit(TableArea);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(240, 224, 57, 21);
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    UseDesignColours(Edit1, Qt::black);
    Edit1->installEventFilter(this);

    Button1 = CreateButton("Button1", 432, 224, 89, 24, "BET(&B)", true, 13);
    Button2 = CreateButton("Button2", 328, 216, 81, 25, "HIT(&H)", true, 13);
    Button3 = CreateButton("Button3", 424, 216, 81, 25, "STAND(&S)", true, 13);
    Button4 = CreateButton("Button4", 360, 216, 113, 25, "NEXT(&N)", true, 13);
    const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    TButton* keypad[10];
    for (int d = 0; d < 10; ++d) {
        const int n = d + 5; // Button5 is "0"
        const int left = d < 5 ? 312 + 24 * d : 312 + 24 * (d - 5);
        const int top = d < 5 ? 224 : 200;
        keypad[d] = CreateButton(QString("Button%1").arg(n).toLatin1().constData(), left, top, 24,
                                 24, digits[d], false, 15);
    }
    Button5 = keypad[0];
    Button6 = keypad[1];
    Button7 = keypad[2];
    Button8 = keypad[3];
    Button9 = keypad[4];
    Button10 = keypad[5];
    Button11 = keypad[6];
    Button12 = keypad[7];
    Button13 = keypad[8];
    Button14 = keypad[9];
    Button15 = CreateButton("Button15", 432, 200, 89, 24, "CLEAR(&C)", false, 13);
    buttons_ = {Button1, Button2,  Button3,  Button4,  Button5,  Button6,  Button7, Button8,
                Button9, Button10, Button11, Button12, Button13, Button14, Button15};

    // The focus order: the stake field, then the buttons in number order.
    QWidget* previous = Edit1;
    for (TButton* button : buttons_) {
        setTabOrder(previous, button);
        previous = button;
    }
}

void TForm1::NameControls() {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        UpdateCardName(slot);
        connect(SlotImage(slot), &TImage::pictureChanged, this,
                [this, slot] { UpdateCardName(slot); });
    }

    spokenValues_ = {{{Label2, QT_TR_NOOP("ディーラーの合計"), ""},
                      {Label4, QT_TR_NOOP("プレイヤーの合計"), ""},
                      {Label7, QT_TR_NOOP("所持金"), QT_TR_NOOP("%1円")},
                      {Label8, QT_TR_NOOP("掛け金"), QT_TR_NOOP("%1円")},
                      {Label11, QT_TR_NOOP("勝ち"), QT_TR_NOOP("%1回")},
                      {Label12, QT_TR_NOOP("負け"), QT_TR_NOOP("%1回")},
                      {Label13, QT_TR_NOOP("メッセージ"), ""}}};
    for (const SpokenValue& value : spokenValues_)
        UpdateValueName(value.label);

    Edit1->setAccessibleName(tr("掛け金"));
    Edit1->setAccessibleDescription(tr("賭ける金額を円で入力します"));

    Button1->setAccessibleDescription(tr("入力した掛け金で勝負を始めます"));
    Button2->setAccessibleDescription(tr("カードをもう1枚引きます"));
    Button3->setAccessibleDescription(tr("カードを引くのをやめ、ディーラーの番にします"));
    Button4->setAccessibleDescription(tr("次の勝負に進みます"));
    for (int d = 0; d < 10; ++d)
        buttons_[4 + d]->setAccessibleDescription(tr("掛け金の欄に %1 を書き足します").arg(d));
    Button15->setAccessibleDescription(tr("掛け金の欄を空にします"));
}

void TForm1::UpdateCardName(int slot) {
    TImage* image = SlotImage(slot);
    image->setAccessibleName(SpokenSlot(slot, image->FileName()));
    QueueSpeech();
}

void TForm1::UpdateValueName(QLabel* label) {
    for (const SpokenValue& value : spokenValues_) {
        if (value.label != label)
            continue;
        label->setAccessibleName(SpokenValueName(value.title, label->text(), value.unit));
        QueueSpeech();
        return;
    }
}

void TForm1::ConnectHandlers() {
    const auto handledBy = [this](auto handler) {
        return [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); };
    };
    connect(Repeat1, &QAction::triggered, this, handledBy(&TForm1::FormCreate));
    connect(Sound1, &QAction::triggered, this, handledBy(&TForm1::Sound1Click));
    connect(Exit1, &QAction::triggered, this, handledBy(&TForm1::Exit1Click));
    connect(Best1, &QAction::triggered, this, handledBy(&TForm1::Best1Click));
    connect(Stats1, &QAction::triggered, this, handledBy(&TForm1::Stats1Click));
    connect(Clear1, &QAction::triggered, this, handledBy(&TForm1::Clear1Click));
    connect(KH2, &QAction::triggered, this, handledBy(&TForm1::KH2Click));
    connect(Advice1, &QAction::triggered, this, handledBy(&TForm1::Advice1Click));
    const std::pair<QAction*, LanguageChoice> languages[] = {
        {Automatic1, LanguageChoice::Automatic},
        {Japanese1, LanguageChoice::Japanese},
        {English1, LanguageChoice::English}};
    for (const auto& language : languages) {
        const LanguageChoice choice = language.second;
        connect(language.first, &QAction::triggered, this,
                [this, choice] { RunHandler([this, choice] { Language1Click(choice); }); });
    }

    using Handler = void (TForm1::*)();
    const Handler clicks[] = {
        &TForm1::Button1Click,  &TForm1::Button2Click,  &TForm1::Button3Click,
        &TForm1::Button4Click,  &TForm1::Button5Click,  &TForm1::Button6Click,
        &TForm1::Button7Click,  &TForm1::Button8Click,  &TForm1::Button9Click,
        &TForm1::Button10Click, &TForm1::Button11Click, &TForm1::Button12Click,
        &TForm1::Button13Click, &TForm1::Button14Click, &TForm1::Button15Click};
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        connect(buttons_[i], &QPushButton::clicked, this, handledBy(clicks[i]));
    // BET also runs when the focus arrives at it.
    Button1->OnEnter = [this] { return RunHandler([this] { Button1Click(); }); };

    const std::pair<TTimer*, Handler> steps[] = {
        {Timer1.get(), &TForm1::Timer1Timer},  {Timer2.get(), &TForm1::Timer2Timer},
        {Timer3.get(), &TForm1::Timer3Timer},  {Timer4.get(), &TForm1::Timer4Timer},
        {Timer5.get(), &TForm1::Timer5Timer},  {Timer6.get(), &TForm1::Timer6Timer},
        {Timer7.get(), &TForm1::Timer7Timer},  {Timer8.get(), &TForm1::Timer8Timer},
        {Timer9.get(), &TForm1::Timer9Timer},  {Timer10.get(), &TForm1::Timer10Timer},
        {Timer11.get(), &TForm1::Timer11Timer}};
    // TTimer::Fire runs the step through the error boundary itself.
    for (const auto& [timer, step] : steps)
        timer->OnTimer = [this, handler = step] { (this->*handler)(); };
}

// ---------------------------------------------------------------------------------------
// Keyboard

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar()) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            QMetaObject::invokeMethod(this, &TForm1::MenuBarReleased, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::KeyPress && HandleTableKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (HandleTableKey(event))
        return;
    QMainWindow::keyPressEvent(event);
}

bool TForm1::HandleTableKey(QKeyEvent* event) {
    const int key = event->key();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    const auto modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != this)
        return false;
    const bool withAlt = modifiers == Qt::AltModifier;
    const bool plain = modifiers == Qt::NoModifier;
    // The plain letter counts while the focus is on a button or on the bare window.
    const bool plainCounts =
        !focus || focus == TableArea || focus == this || qobject_cast<TButton*>(focus) != nullptr;
    if (!withAlt && !(plain && plainCounts))
        return false;

    const QChar letter = QChar(u'A' + (key - Qt::Key_A));
    if (TButton* button = AcceleratorButton(buttons_, letter)) {
        button->click();
        return true;
    }
    // An Alt letter that no button takes is not typed into the stake field.
    return withAlt && focus == Edit1;
}

// ---------------------------------------------------------------------------------------
// Closing

// A close whose save fails is shown in the error box and refused: the window stays, so that
// the player can free the store and close again. That next close tries the save once more
// and ends the program whatever comes of it, so that a store that keeps refusing (a full
// disk, a folder that cannot be written) never holds the player; the stored record is then
// left as it is.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!RunHandler([this] { FormClose(); }) && !closeRefused_) {
        closeRefused_ = true;
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with the table: a card's sound still waited for (this close was
    // taken during its wait) no longer holds it.
    EndSoundWaits();
    emit closed();
}
