#include "record/bj102d.h"

#include "platform/colours.h"
#include "platform/datetime.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"
#include "record/bestrecord.h"
#include "record/regini.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTextBoundaryFinder>
#include <algorithm>

using rtl::DateTimeToStr;

TForm2* Form2 = nullptr;

namespace {

QLabel* MakeLabel(QWidget* parent, int left, int top, const QString& text, int pixelHeight,
                  bool bold, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(DesignFont(kProportionalGothic, pixelHeight, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->move(left, top);
    label->setText(text);
    label->adjustSize();
    return label;
}

// kValueTextLimit comes from the widest value label: Label8 may grow to 431 pixels, in the
// widest dialog a locale's time can ask for, where the narrowest of the design font's Latin and
// kana glyphs takes 3 at 15 pixels, so at most 144 characters fit. Even if each were a
// surrogate pair carrying a few combining marks, 512 code units hold more than can be seen, and
// laying out that much takes well under a millisecond.

// The value as far as the dialog ever looks at it: the value itself when it is no longer than
// kValueTextLimit, otherwise its beginning up to the last character boundary within the limit,
// so that no surrogate pair is split and no combining mark loses its base.
struct Bounded {
    QString text;
    bool cut = false;
};

Bounded BoundValue(const QString& value) {
    if (value.size() <= kValueTextLimit)
        return {value, false};
    // Whether a boundary lies at a position depends on what comes before it and on the one
    // character after it (two code units for a surrogate pair), so the finder is given just
    // that much of a value that may run to megabytes.
    QString head = value.left(kValueTextLimit + 2);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    finder.setPosition(kValueTextLimit);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    head.truncate(std::max<qsizetype>(finder.position(), 0));
    return {head, true};
}

// Whether the text holds anything that could change the direction of text around it:
// right-to-left letters, or embedding, override and isolate marks.
bool HasDirection(const QString& text) {
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// A value label's accessible name says what it holds, with the value: "最高得点 800". The name
// carries the value, not what the label shows of it: a screen reader has no width to keep to,
// so a time elided on screen is still read out whole. A value longer than kValueTextLimit is
// cut there and ends in "…", as on screen: the name goes to the screen reader whole, and
// megabytes would hang it as they hung the dialog. A value with right-to-left text or
// direction marks is set apart in first-strong isolates, so that its direction stays inside it
// and cannot reorder the title; other values are named as they are.
void NameValue(QLabel* label, const char* title, const Bounded& value) {
    QString spoken = value.text;
    if (value.cut)
        spoken += QChar(0x2026);
    if (HasDirection(spoken))
        spoken = QChar(0x2068) + spoken + QChar(0x2069);
    label->setAccessibleName(QCoreApplication::translate("TForm2", title) + QLatin1Char(' ') +
                             spoken);
}

enum class Sizing {
    Auto,  // the label sizes itself to its text, up to the dialog's right edge
    Fixed, // the label keeps its design size
};

// Shows a stored value in its label and names it. A value that fits is shown as it is; one
// that does not is elided at the right, to the width the label may take, with its own font.
// Only the bounded value is ever laid out.
void ShowValue(QLabel* label, const char* title, const QString& value, Sizing sizing) {
    const int room =
        sizing == Sizing::Auto ? label->parentWidget()->width() - label->x() : label->width();
    const auto place = [label, sizing](const QString& text) {
        label->setText(text);
        if (sizing == Sizing::Auto)
            label->adjustSize();
    };
    const Bounded bounded = BoundValue(value);
    NameValue(label, title, bounded);
    if (!bounded.cut) {
        place(bounded.text);
        if (label->sizeHint().width() <= room)
            return;
    }
    // A cut value keeps its ellipsis even when what is left of it would fit.
    const QString source = bounded.cut ? bounded.text + QChar(0x2026) : bounded.text;
    const QFontMetrics metrics = label->fontMetrics();
    // The label's size also counts the glyphs' overhang, which eliding does not: narrow the
    // width by what is still over, until the label fits.
    int width = room;
    for (int attempt = 0; attempt < 4; ++attempt) {
        place(metrics.elidedText(source, Qt::ElideRight, width));
        const int over = label->sizeHint().width() - room;
        if (over <= 0 || width <= 0)
            return;
        width -= over;
    }
}

constexpr const char* kMoneyTitle = QT_TRANSLATE_NOOP("TForm2", "最高得点");
constexpr const char* kWinsTitle = QT_TRANSLATE_NOOP("TForm2", "勝ち");
constexpr const char* kLossesTitle = QT_TRANSLATE_NOOP("TForm2", "負け");
constexpr const char* kTimeTitle = QT_TRANSLATE_NOOP("TForm2", "日時");

// How wide the dialog must be for the time label to show, whole, any time the store writes in
// this locale. Short dates and long times differ in width only by their digits and their
// AM/PM marker, so two dates with two-digit fields, in the morning and in the evening, stand
// for all of them. The design's width holds the formats of most locales; a longer one, like
// the English "12/28/2026 10:55:48 PM", widens the dialog rather than losing its last letters,
// which are what tells morning from evening. Other values keep the room this width gives them.
int WidthForTimes(QLabel* timeLabel, int designWidth) {
    const QLocale locale = QLocale::system();
    const QString shown = timeLabel->text();
    int widest = 0;
    for (const QDate date : {QDate(2088, 12, 28), QDate(2088, 10, 20)}) {
        for (const QTime time : {QTime(10, 58, 58), QTime(22, 58, 58)}) {
            timeLabel->setText(QString::fromStdString(DateTimeToStr({date, time}, locale)));
            widest = std::max(widest, timeLabel->sizeHint().width());
        }
    }
    timeLabel->setText(shown);
    // A locale's format is the system's own text; a bound keeps a strange one from making a
    // dialog wider than a screen.
    constexpr int kWidestDialog = 480;
    return std::clamp(timeLabel->x() + widest, designWidth, kWidestDialog);
}

// What a value label's name holds after its title.
QString SpokenValue(const QLabel* label, const char* title) {
    return label->accessibleName().mid(QCoreApplication::translate("TForm2", title).size() + 1);
}

// A label of fixed size with its text centred.
QLabel* MakeFixedLabel(QWidget* parent, int left, int top, int width, int height,
                       const QString& text) {
    QLabel* label = MakeLabel(parent, left, top, text, 15, true, Qt::black);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFixedSize(width, height);
    return label;
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : TDialogWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("記録"));
    setFont(DesignFont(kProportionalGothic, 12, false));
    setFixedSize(223, 124);
    move(196, 150);
    // The design's face and black text whatever the theme; the labels inherit them.
    UseDesignColours(this, Qt::black);
    // A dialog left open does not keep the program running once the table has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    // The design font draws the backslash as a yen sign; ours does not, so the label holds
    // the yen sign itself.
    Label1 = MakeLabel(this, 40, 8, tr("最高得点 ¥"), 15, true, black);
    Label5 = MakeLabel(this, 120, 8, QStringLiteral("0"), 15, true, black);
    Label6 = MakeFixedLabel(this, 48, 24, 41, 15, QStringLiteral("0"));
    Label2 = MakeLabel(this, 88, 24, tr("勝"), 15, true, black);
    Label7 = MakeFixedLabel(this, 112, 24, 41, 15, QStringLiteral("0"));
    Label3 = MakeLabel(this, 152, 24, tr("敗"), 15, true, black);
    Label4 = MakeLabel(this, 40, 48, tr("日時"), 15, true, black);
    Label8 = MakeLabel(this, 49, 64, QString::fromUtf8(kNoRecordTime), 15, true, black);
    Label8->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label9 = MakeLabel(this, 40, 88, tr("記録はソフトを終了したときに"), 12, false, red);
    Label10 = MakeLabel(this, 40, 104, tr("更新されます。"), 12, false, red);
    setFixedSize(WidthForTimes(Label8, width()), height());
    NameValue(Label5, kMoneyTitle, BoundValue(Label5->text()));
    NameValue(Label6, kWinsTitle, BoundValue(Label6->text()));
    NameValue(Label7, kLossesTitle, BoundValue(Label7->text()));
    NameValue(Label8, kTimeTitle, BoundValue(Label8->text()));

    RunHandler([this] { FormCreate(); });
    NameRecord();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate() {
    RegFile = std::make_unique<TRegIniFile>(QString::fromUtf8(kRecordRoot));
    struct Release {
        std::unique_ptr<TRegIniFile>& file;
        ~Release() { file.reset(); }
    } release{RegFile};

    const auto read = [this](const char* section, const char* name, const char* fallback) {
        return RegFile->ReadString(QString::fromUtf8(section), QString::fromUtf8(name),
                                   QString::fromUtf8(fallback));
    };
    // Stored values are outside text: each is shown alone in its label, as plain text.
    ShowValue(Label5, kMoneyTitle, read(kMoneySection, kMoneyName, "0"), Sizing::Auto);
    ShowValue(Label6, kWinsTitle, read(kWinSection, kWinName, "0"), Sizing::Fixed);
    ShowValue(Label7, kLossesTitle, read(kLoseSection, kLoseName, "0"), Sizing::Fixed);
    ShowValue(Label8, kTimeTitle, read(kTimeSection, kTimeName, kNoRecordTime), Sizing::Auto);
    NameRecord();
}

void TForm2::NameRecord() {
    // The whole record in one sentence, read as the dialog opens, in the order the dialog
    // shows it: "最高得点 ¥800、3勝 2敗、日時 2024/05/01 12:34:56". The values are those of the
    // labels' names, bounded as they are.
    setAccessibleDescription(
        tr("最高得点 ¥%1、%2勝 %3敗、日時 %4")
            .arg(SpokenValue(Label5, kMoneyTitle), SpokenValue(Label6, kWinsTitle),
                 SpokenValue(Label7, kLossesTitle), SpokenValue(Label8, kTimeTitle)));
}
