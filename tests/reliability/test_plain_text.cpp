// Texts from outside the program are shown as plain text: a stored record value in the
// record dialog and the stake text in the error box appear character for character, tags
// and entities included (a record value too wide for its label shortened with "…"), and take
// the room their characters take (rich text would show "<b>9</b>" as a bold 9, one character
// wide).

#include "platform/errorbox.h"
#include "record/bestrecord.h"
#include "record/bj102d.h"
#include "record/regini.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/reliability/reliability.h"
#include "tests/support/storefolder/storefolder.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

namespace {

struct Outside {
    const char* name;
    const char* text;
};

void PrintTo(const Outside& c, std::ostream* os) {
    *os << c.name;
}

const Outside kTexts[] = {
    {"Bold", "<b>9</b>"},
    {"Italic", "<i>1</i>"},
    {"Image", "<img src=\"x.png\">"},
    {"Link", "<a href=\"http://x\">5</a>"},
    {"LineBreak", "1<br>2"},
    {"Entity", "&amp;&lt;"},
    {"Table", "<table><tr><td>7</td></tr></table>"},
    {"HtmlDocument", "<html><body>8</body></html>"},
    {"UnclosedTag", "<b"},
    {"Mnemonic", "&9"},
};

// What a label shows: its text, its format, and whether it is as wide as its characters.
struct Seen {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool wideAsItsCharacters = false;
};

Seen Look(const QLabel& label, const QString& part) {
    Seen seen;
    seen.text = label.text();
    seen.format = label.textFormat();
    seen.wideAsItsCharacters =
        label.sizeHint().width() >= label.fontMetrics().horizontalAdvance(part) - 1;
    return seen;
}

class PlainText : public TableTest, public testing::WithParamInterface<Outside> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        SetApplicationTitle(kTableCaption);
    }
};

TEST_P(PlainText, StoredRecordValuesInTheRecordDialog) {
    const QString text = QString::fromUtf8(GetParam().text);
    StoreFolder store;
    {
        TRegIniFile file(QString::fromUtf8(kRecordRoot));
        for (const auto& [section, name] :
             {std::pair{kMoneySection, kMoneyName}, std::pair{kWinSection, kWinName},
              std::pair{kLoseSection, kLoseName}, std::pair{kTimeSection, kTimeName}})
            file.WriteString(QString::fromUtf8(section), QString::fromUtf8(name), text);
        file.UpdateFile();
    }
    ErrorBoxCatcher boxes;
    TForm2 dialog;
    dialog.show();
    EXPECT_EQ(boxes.Count(), 0);
    for (const QLabel* label : {dialog.Label5, dialog.Label6, dialog.Label7, dialog.Label8}) {
        // The counts' labels keep their design width; the others may grow to the dialog's edge.
        const bool fixed = label->minimumWidth() == label->maximumWidth();
        const int room = fixed ? label->width() : dialog.width() - label->x();
        const Seen seen = Look(*label, label->text());
        if (label->fontMetrics().horizontalAdvance(text) <= room) {
            EXPECT_EQ(seen.text, text);
        } else {
            // Too wide for its label: shortened, from the text's beginning.
            EXPECT_TRUE(seen.text.endsWith(QChar(0x2026))) << seen.text.toStdString();
            EXPECT_TRUE(text.startsWith(seen.text.chopped(1))) << seen.text.toStdString();
        }
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_TRUE(seen.wideAsItsCharacters) << "shown as rich text";
    }
}

// The error box's own label, as it is shown.
class BoxLabel : public QObject {
public:
    BoxLabel() { qApp->installEventFilter(this); }
    ~BoxLabel() override { qApp->removeEventFilter(this); }
    std::vector<Seen> seen;
    QString part;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
                    seen.push_back(Look(*label, part));
        return false;
    }
};

TEST_P(PlainText, TheStakeTextInTheErrorBox) {
    const QString text = QString::fromUtf8(GetParam().text);
    OpenTable();
    ErrorBoxCatcher boxes;
    BoxLabel shown;
    shown.part = text;
    form->Edit1->setText(text);
    form->Edit1->setFocus();
    Key(Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(shown.seen.size(), 1u);
    EXPECT_EQ(shown.seen[0].text, QString("'\u2068%1\u2069' は整数ではありません.").arg(text));
    EXPECT_EQ(shown.seen[0].format, Qt::PlainText);
    EXPECT_TRUE(shown.seen[0].wideAsItsCharacters) << "shown as rich text";
    EXPECT_EQ(boxes.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, PlainText, testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
