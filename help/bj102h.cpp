#include "help/bj102h.h"

#include "platform/colours.h"
#include "platform/fonts.h"
#include "platform/translation.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>

TForm3* Form3 = nullptr;

QString HelpText() {
    // The English help is a text of its own, laid out as the Japanese one.
    QFile file(InstalledLanguage() == ProgramLanguage::English
                   ? QStringLiteral(":/help/helptext_en.txt")
                   : QStringLiteral(":/help/helptext.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // The file ends with a newline; the memo's last line is the text's last line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

TForm3::TForm3(QWidget* parent)
    : TDialogWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tr("ヘルプ"));
    setFont(DesignFont(kProportionalGothic, 12, false));
    setFixedSize(434, 221);
    move(95, 100);
    // A dialog left open does not keep the program running once the table has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 12, 417, 197);
    // Black text on white, and the design's face around the memo, whatever the theme; the
    // memo's scroll bar keeps the system's look.
    FixTextColours(this, QPalette::WindowText, Qt::black, QPalette::Window, kDesignFace);
    FixTextColours(Memo1, QPalette::Text, Qt::black, QPalette::Base, kDesignField);
    // The text is wrapped by hand so that the columns hold in the fixed-pitch face.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setReadOnly(true);
    // Read-only still lets the reader move through the text with the keyboard.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setAccessibleName(tr("ヘルプ"));
    Memo1->setAccessibleDescription(tr("ゲームの遊び方とルール"));
}

void TForm3::showEvent(QShowEvent* event) {
    // The memo's face and text are loaded and laid out only now, the first time the dialog
    // shows, so that a game whose help stays closed spends nothing on them.
    if (!textFilled_) {
        textFilled_ = true;
        Memo1->setFont(DesignFont(kFixedGothic, 12, false));
        Memo1->setPlainText(HelpText());
    }
    QWidget::showEvent(event);
}
