// The record dialog on a real store.

#include "record/bestrecord.h"
#include "record/bj102d.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/storefolder/storefolder.h"
#include "tests/support/tableshortcuts.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QByteArray>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Texts {
    QString money, wins, losses, time;
};

Texts ShownTexts(const TForm2& form) {
    return {form.Label5->text(), form.Label6->text(), form.Label7->text(), form.Label8->text()};
}

QString Spoken(QLabel* label) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// The values as a screen reader finds them.
Texts Spoken(const TForm2& form) {
    return {Spoken(form.Label5), Spoken(form.Label6), Spoken(form.Label7), Spoken(form.Label8)};
}

const QString kEllipsis = QString(QChar(0x2026));

// One of the four value labels, with what the screen reader calls it and how it sizes.
struct ValueSlot {
    const char* name;
    const char* title;
    bool autoSize; // to the text, up to the dialog's right edge; else the design size
    QLabel* TForm2::*label;
};

const ValueSlot kSlots[] = {
    {"Money", "最高得点", true, &TForm2::Label5},
    {"Wins", "勝ち", false, &TForm2::Label6},
    {"Losses", "負け", false, &TForm2::Label7},
    {"Time", "日時", true, &TForm2::Label8},
};

// A record with the given value in one slot and ordinary values in the others.
void WriteWith(const StoreFolder& store, const ValueSlot& slot, const QByteArray& value) {
    QByteArray values[] = {"800", "3", "4", "2024/05/06 7:08:09"};
    values[&slot - kSlots] = value;
    store.WriteRecord(values[0], values[1], values[2], values[3]);
}

// The width the slot's label may take in the dialog.
int Room(const TForm2& form, const ValueSlot& slot) {
    QLabel* label = form.*slot.label;
    return slot.autoSize ? form.width() - label->x() : 41;
}

// How wide a label of that slot's font is, showing the text whole.
int WholeWidth(const TForm2& form, const ValueSlot& slot, const QString& text) {
    QLabel probe;
    probe.setTextFormat(Qt::PlainText);
    probe.setFont((form.*slot.label)->font());
    probe.setText(text);
    return probe.sizeHint().width();
}

// The longest run of nines that the slot's label shows whole.
QByteArray LongestFitting(const TForm2& form, const ValueSlot& slot) {
    QByteArray nines = "9";
    while (WholeWidth(form, slot, QString::fromLatin1(nines + '9')) <= Room(form, slot))
        nines += '9';
    return nines;
}

} // namespace

TEST(RecordDialog, WithoutARecordShowsTheDefaults) {
    StoreFolder store;
    TForm2 form;
    EXPECT_EQ(form.Label1->text(), "最高得点 ¥");
    const Texts texts = ShownTexts(form);
    EXPECT_EQ(texts.money, "0");
    EXPECT_EQ(texts.wins, "0");
    EXPECT_EQ(texts.losses, "0");
    EXPECT_EQ(texts.time, "0/0/0 0:00:00");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(store.RecordExists()) << "reading must not create the store";
}

TEST(RecordDialog, ShowsTheStoredTextsAsTheyAre) {
    StoreFolder store;
    store.WriteRecord("0x1F4", "<b>", "\"&lt;\"", "<i>2024</i>/05/06");
    TForm2 form;
    const Texts texts = ShownTexts(form);
    EXPECT_EQ(texts.money, "0x1F4");
    EXPECT_EQ(texts.wins, "<b>");
    EXPECT_EQ(texts.losses, "&lt;");
    EXPECT_EQ(texts.time, "<i>2024</i>/05/06");
    for (QLabel* label : form.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    // Values size their labels to the text.
    EXPECT_EQ(form.Label5->width(), form.Label5->sizeHint().width());
    EXPECT_EQ(form.Label8->width(), form.Label8->sizeHint().width());
}

TEST(RecordDialog, ShowsTheRecordAsItStoodAtStartUp) {
    StoreFolder store;
    store.WriteRecord("800", "3", "4", "old time");
    TForm2 form;
    SaveRecordOnClose(1200, 10, 2, mrNone);
    ASSERT_EQ(store.Value("BJ\\Money", "Money"), "1200");
    form.show();
    const Texts texts = ShownTexts(form);
    EXPECT_EQ(texts.money, "800");
    EXPECT_EQ(texts.wins, "3");
    EXPECT_EQ(texts.losses, "4");
    EXPECT_EQ(texts.time, "old time");
}

TEST(RecordDialog, AValueOfTheWrongTypeIsReportedAndLeavesTheRestAsDesigned) {
    StoreFolder store;
    store.WriteRecord("800", "@ByteArray(5)", "4", "old time");
    ErrorBoxCatcher boxes;
    TForm2 form;
    EXPECT_EQ(boxes.Messages(), QStringList{"'Win' のﾃﾞｰﾀ型が不正です."});
    const Texts texts = ShownTexts(form);
    EXPECT_EQ(texts.money, "800");
    EXPECT_EQ(texts.wins, "0");
    EXPECT_EQ(texts.losses, "0");
    EXPECT_EQ(texts.time, "0/0/0 0:00:00");
}

TEST(RecordDialog, AScreenReaderHearsWhatEachValueIs) {
    struct Case {
        bool stored;    // with a record, or without one
        bool wrongWins; // the wins stored as bytes, so that reading stops there
        Texts spoken;
    };
    const Case cases[] = {
        {false, false, {"最高得点 0", "勝ち 0", "負け 0", "日時 0/0/0 0:00:00"}},
        {true, false, {"最高得点 800", "勝ち 3", "負け 4", "日時 2024/05/06 7:08:09"}},
        {true, true, {"最高得点 800", "勝ち 0", "負け 0", "日時 0/0/0 0:00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << c.wrongWins);
        StoreFolder store;
        if (c.stored)
            store.WriteRecord("800", c.wrongWins ? "@ByteArray(5)" : "3", "4",
                              "2024/05/06 7:08:09");
        ErrorBoxCatcher boxes;
        TForm2 form;
        const Texts spoken = Spoken(form);
        EXPECT_EQ(spoken.money, c.spoken.money);
        EXPECT_EQ(spoken.wins, c.spoken.wins);
        EXPECT_EQ(spoken.losses, c.spoken.losses);
        EXPECT_EQ(spoken.time, c.spoken.time);
    }
}

// A value wider than its label is shown elided, at the label's own width and font, and only a
// bounded beginning of it is ever laid out: a 10 MB value once kept the hidden dialog laying
// out its whole text at start-up for seconds. The screen reader gets the value itself, up to
// the same bound.
TEST(RecordDialog, AValueTooWideForItsLabelIsElided) {
    enum class Length { Short, JustFitting, OneTooLong, TenMegabytes };
    for (const ValueSlot& slot : kSlots) {
        for (const Length length :
             {Length::Short, Length::JustFitting, Length::OneTooLong, Length::TenMegabytes}) {
            SCOPED_TRACE(testing::Message() << slot.name << " length " << int(length));
            StoreFolder store;
            QByteArray value = "7";
            if (length == Length::JustFitting || length == Length::OneTooLong) {
                TForm2 sizing;
                value = LongestFitting(sizing, slot);
                if (length == Length::OneTooLong)
                    value += '9';
            } else if (length == Length::TenMegabytes) {
                value = QByteArray(10 << 20, '9');
            }
            WriteWith(store, slot, value);
            TForm2 form;
            QLabel* label = form.*slot.label;
            const QString shown = label->text();
            const QString stored = QString::fromLatin1(value);

            if (length == Length::Short || length == Length::JustFitting) {
                EXPECT_EQ(shown, stored);
            } else {
                EXPECT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
                EXPECT_GT(shown.size(), 1) << "room for more than the ellipsis";
                EXPECT_TRUE(stored.startsWith(shown.chopped(1))) << shown.toStdString();
                EXPECT_LT(shown.size(), 40) << "only what fits is set in the label";
            }
            EXPECT_LE(label->sizeHint().width(), Room(form, slot));
            if (slot.autoSize) {
                EXPECT_EQ(label->size(), label->sizeHint()) << "sized to what it shows";
            } else {
                EXPECT_EQ(label->size(), QSize(41, 15));
            }
            EXPECT_TRUE(form.rect().contains(label->geometry()));

            const QString spoken = Spoken(label);
            const QString title = QString::fromUtf8(slot.title) + ' ';
            if (length == Length::TenMegabytes) {
                EXPECT_EQ(spoken, title + stored.left(kValueTextLimit) + kEllipsis);
            } else {
                EXPECT_EQ(spoken, title + stored) << "the value whole, not what is shown";
            }
            // The other values are untouched.
            EXPECT_EQ(form.Label5->text() == "800", &slot != &kSlots[0]);
            EXPECT_EQ(form.Label8->text() == "2024/05/06 7:08:09", &slot != &kSlots[3]);
        }
    }
}

// A long value is cut before it is laid out, and never inside a character: not between the
// halves of a surrogate pair, nor between a letter and its combining marks. What is kept of it
// is what the screen reader hears, before the ellipsis.
TEST(RecordDialog, ALongValueIsCutBetweenCharacters) {
    const QString x = QStringLiteral("x");
    const QString acute = QString(QChar(0x0301));
    const QString grin = QString::fromUcs4(U"\U0001F600");
    const QString skinTone = QString::fromUcs4(U"\U0001F3FB"); // a mark from beyond the BMP
    struct Case {
        const char* name;
        QString value;
        qsizetype kept; // code units
    };
    const Case cases[] = {
        {"AtTheLimit", x.repeated(kValueTextLimit), kValueTextLimit},
        {"PastTheLimit", x.repeated(kValueTextLimit + 100), kValueTextLimit},
        {"ASurrogatePairAcrossTheLimit", x.repeated(kValueTextLimit - 1) + grin.repeated(50),
         kValueTextLimit - 1},
        {"MarksAcrossTheLimit", x.repeated(kValueTextLimit - 2) + "e" + acute.repeated(3) + x,
         kValueTextLimit - 2},
        {"AMarkRightAfterTheLimit", x.repeated(kValueTextLimit) + acute + x, kValueTextLimit - 1},
        {"AMarkBeyondTheBmpRightAfterTheLimit", x.repeated(kValueTextLimit) + skinTone + x,
         kValueTextLimit - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder store;
        store.WriteRecord("800", "3", "4", c.value.toUtf8().constData());
        TForm2 form;
        const bool cut = c.kept < c.value.size();
        EXPECT_EQ(Spoken(form.Label8),
                  "日時 " + c.value.left(c.kept) + (cut ? kEllipsis : QString()));
        const QString shown = form.Label8->text();
        ASSERT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
        ASSERT_GT(shown.size(), 1);
        EXPECT_TRUE(c.value.startsWith(shown.chopped(1)));
        EXPECT_FALSE(shown.chopped(1).back().isHighSurrogate());
    }
}

// The most the dialog lays out is the 512 code units the player is told of, written out: a
// change of kValueTextLimit must not carry this along with it.
TEST(RecordDialog, LaysOutAtMostTheFirst512CharactersOfAValue) {
    const QString x = QStringLiteral("x");
    for (const qsizetype length : {512, 513}) {
        SCOPED_TRACE(length);
        StoreFolder store;
        store.WriteRecord("800", "3", "4", x.repeated(length).toUtf8().constData());
        TForm2 form;
        EXPECT_EQ(Spoken(form.Label8),
                  "日時 " + x.repeated(512) + (length > 512 ? kEllipsis : QString()));
    }
}

// Stored values are outside text. Each label shows one value alone; the accessible name puts it
// after the program's words, so a value that could change the direction of text around it
// (right-to-left letters, an override left open) is set apart in isolates there.
TEST(RecordDialog, AValueWithItsOwnDirectionIsSetApartFromTheTitle) {
    const QString fsi = QString(QChar(0x2068)), pdi = QString(QChar(0x2069));
    struct Case {
        QString time;
        bool isolated;
    };
    const Case cases[] = {
        {QStringLiteral("2024/05/06 7:08:09"), false},
        {QString::fromUtf8("שלום 12"), true},
        {QString::fromUtf8("\u202E800"), true},
        {QString::fromUtf8("a\u2069b"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.toStdString());
        StoreFolder store;
        store.WriteRecord("800", "3", "4", c.time.toUtf8().constData());
        TForm2 form;
        EXPECT_EQ(form.Label8->text(), c.time) << "shown as stored";
        EXPECT_EQ(Spoken(form.Label8), "日時 " + (c.isolated ? fsi + c.time + pdi : c.time));
    }
}

TEST(RecordDialog, LaysOutItsLabelsAsDesigned) {
    StoreFolder store;
    TForm2 form;
    EXPECT_EQ(form.windowTitle(), "記録");
    EXPECT_EQ(form.size(), QSize(223, 124));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.pos(), QPoint(196, 150));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.font().pixelSize(), 12);

    struct Case {
        QLabel* label;
        QPoint pos;
        int pixelHeight;
        bool bold;
        QColor color;
    };
    const QColor black(0, 0, 0), red(255, 0, 0);
    const Case cases[] = {
        {form.Label1, {40, 8}, 15, true, black},   {form.Label5, {120, 8}, 15, true, black},
        {form.Label6, {48, 24}, 15, true, black},  {form.Label2, {88, 24}, 15, true, black},
        {form.Label7, {112, 24}, 15, true, black}, {form.Label3, {152, 24}, 15, true, black},
        {form.Label4, {40, 48}, 15, true, black},  {form.Label8, {49, 64}, 15, true, black},
        {form.Label9, {40, 88}, 12, false, red},   {form.Label10, {40, 104}, 12, false, red},
    };
    for (const Case& c : cases) {
        const std::string name = c.label->text().toStdString();
        EXPECT_EQ(c.label->pos(), c.pos) << name;
        EXPECT_EQ(c.label->font().pixelSize(), c.pixelHeight) << name;
        EXPECT_EQ(c.label->font().bold(), c.bold) << name;
        EXPECT_EQ(c.label->palette().color(QPalette::WindowText), c.color) << name;
    }
    EXPECT_EQ(form.Label2->text(), "勝");
    EXPECT_EQ(form.Label3->text(), "敗");
    EXPECT_EQ(form.Label4->text(), "日時");
    EXPECT_EQ(form.Label9->text(), "記録はソフトを終了したときに");
    EXPECT_EQ(form.Label10->text(), "更新されます。");
    for (QLabel* fixed : {form.Label6, form.Label7}) {
        EXPECT_EQ(fixed->size(), QSize(41, 15));
        EXPECT_TRUE(fixed->alignment() & Qt::AlignHCenter);
    }
    // Every label lies inside the dialog.
    for (QLabel* label : form.findChildren<QLabel*>())
        EXPECT_TRUE(form.rect().contains(label->geometry())) << label->text().toStdString();
}

TEST(RecordDialog, IsModelessAndItsCloseButtonOnlyHidesIt) {
    StoreFolder store;
    auto form = std::make_unique<TForm2>();
    QPointer<TForm2> alive(form.get());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->windowModality(), Qt::NonModal);
    EXPECT_TRUE(form->close());
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive);
    EXPECT_FALSE(form->isVisible());
    form->show();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ShownTexts(*form).money, "0");
}

TEST(RecordDialog, AScreenReaderReadsTheWholeRecordInOnePassAsADialog) {
    StoreFolder store;
    store.WriteRecord("800", "3", "2", "2024/05/06 7:08:09");
    TForm2 form;
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name).toStdString(), "記録");
    EXPECT_EQ(dialog->text(QAccessible::Description).toStdString(),
              "最高得点 ¥800、3勝 2敗、日時 2024/05/06 7:08:09");
}

TEST(RecordDialog, EscapeHidesIt) {
    StoreFolder store;
    TForm2 form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST(RecordDialog, TheTablesShortcutsWorkWhileItIsActive) {
    StoreFolder store;
    TableShortcuts table;
    table.Show();
    TForm2 form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
    QTest::keyClick(target, Qt::Key_F1);
    QTest::keyClick(target, Qt::Key_F5);
    QTest::keyClick(target, Qt::Key_F10);
    EXPECT_EQ(table.f1, 1);
    EXPECT_EQ(table.f5, 1);
    EXPECT_EQ(table.f10, 1);
}
