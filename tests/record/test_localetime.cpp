// The record dialog under a locale whose times are wider than the dialog's design width: the
// process runs with the Thai locale, whose long time spells out its hours, minutes and
// seconds ("28/12/26 22 นาฬิกา 55 นาที 48 วินาที"). On Windows the English one does the
// same with its four-digit year and its AM or PM.

#include "platform/datetime.h"
#include "record/bestrecord.h"
#include "record/bj102d.h"
#include "tests/support/storefolder/storefolder.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>
#include <string>

using rtl::DateTimeToStr;

namespace {

constexpr QSize kDesignSize(223, 124);

class LocaleTime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QLocale::system().name(), "th_TH") << "the test's environment sets LC_ALL";
    }
    StoreFolder store;
};

// Every label of the dialog lies inside it, at its design position.
void ExpectLabelsInside(const TForm2& form) {
    for (QLabel* label : form.findChildren<QLabel*>())
        EXPECT_TRUE(form.rect().contains(label->geometry())) << label->text().toStdString();
    EXPECT_EQ(form.Label8->pos(), QPoint(49, 64));
    EXPECT_EQ(form.Label1->pos(), QPoint(40, 8));
}

// A time the store writes is shown whole, whatever the month, the day and the hour: its end
// is what tells morning from evening, or the seconds apart.
TEST_F(LocaleTime, AStoredTimeIsShownWhole) {
    const QDateTime moments[] = {
        {QDate(2026, 12, 28), QTime(10, 55, 48)}, {QDate(2026, 12, 28), QTime(22, 55, 48)},
        {QDate(2026, 11, 30), QTime(23, 59, 59)}, {QDate(2026, 1, 1), QTime(0, 0, 1)},
        {QDate(2099, 12, 31), QTime(12, 0, 0)},   {QDate(2026, 10, 10), QTime(0, 0)},
    };
    for (const QDateTime& moment : moments) {
        const std::string time = DateTimeToStr(moment);
        SCOPED_TRACE(time);
        store.WriteRecord("800", "3", "4", time.c_str());
        TForm2 form;
        EXPECT_EQ(form.Label8->text().toStdString(), time);
        EXPECT_GT(form.width(), kDesignSize.width()) << "the design width cuts these times";
        EXPECT_EQ(form.height(), kDesignSize.height());
        EXPECT_EQ(form.minimumSize(), form.maximumSize());
        ExpectLabelsInside(form);
    }
}

// The time the close writes, read back by the next start.
TEST_F(LocaleTime, TheTimeTheCloseWritesIsShownWhole) {
    ASSERT_TRUE(SaveRecordOnClose(1200, 3, 4, mrNone).has_value());
    const QString stored = store.Value("BJ\\Time", "Time");
    ASSERT_TRUE(stored.endsWith(QString::fromUtf8("วินาที"))) << stored.toStdString();
    TForm2 form;
    EXPECT_EQ(form.Label8->text(), stored);
    ExpectLabelsInside(form);
}

// The width is the locale's, not the value's: a value longer than any time is still elided.
TEST_F(LocaleTime, AValueLongerThanAnyTimeIsStillElided) {
    store.WriteRecord("800", "3", "4", std::string(200, '9').c_str());
    TForm2 form;
    const TForm2 empty; // the same store, read twice: the width does not depend on the value
    EXPECT_EQ(form.size(), empty.size());
    EXPECT_TRUE(form.Label8->text().endsWith(QChar(0x2026))) << form.Label8->text().toStdString();
    ExpectLabelsInside(form);
}

} // namespace
