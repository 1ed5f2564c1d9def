// The date and time text of the stored record.

#include "platform/datetime.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using rtl::DateTimeToStr;

namespace {

const QDate kDay(2024, 3, 5);

struct Case {
    const char* locale;
    QTime time;
    const char* text;
};

TEST(DateTimeToStr, ShortDateThenLongTimeOfTheLocale) {
    const Case cases[] = {
        {"ja_JP", QTime(9, 7, 3), "2024/03/05 9時07分03秒"},
        {"ja_JP", QTime(23, 59, 59, 999), "2024/03/05 23時59分59秒"},
        {"en_US", QTime(9, 7, 3), "3/5/24 9:07:03 AM"},
        {"en_US", QTime(21, 7, 3), "3/5/24 9:07:03 PM"},
        {"de_DE", QTime(9, 7, 3), "05.03.24 09:07:03"},
        // Midnight exactly: the date alone, without a trailing blank.
        {"ja_JP", QTime(0, 0), "2024/03/05"},
        {"en_US", QTime(0, 0), "3/5/24"},
        {"de_DE", QTime(0, 0, 0, 0), "05.03.24"},
        // A moment after midnight is not midnight.
        {"ja_JP", QTime(0, 0, 0, 1), "2024/03/05 0時00分00秒"},
        {"ja_JP", QTime(0, 0, 1), "2024/03/05 0時00分01秒"},
    };
    for (const Case& c : cases) {
        const QDateTime moment(kDay, c.time);
        EXPECT_EQ(DateTimeToStr(moment, QLocale(QString::fromLatin1(c.locale))), c.text)
            << c.locale << " " << c.time.toString("HH:mm:ss.zzz").toStdString();
    }
}

// Qt's long time formats end in the time zone; the record's time is written without it,
// in whatever way the locale sets the zone apart.
TEST(DateTimeToStr, NoTimeZoneInAnyLocale) {
    const QDateTime moment(kDay, QTime(9, 7, 3), QTimeZone(9 * 3600));
    const QString zone = moment.timeZoneAbbreviation();
    ASSERT_FALSE(zone.isEmpty());
    int checked = 0;
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        const QString text = QString::fromStdString(DateTimeToStr(moment, locale));
        const QString date = locale.toString(kDay, QLocale::ShortFormat);
        ASSERT_TRUE(text.startsWith(date + " ")) << locale.name().toStdString();
        EXPECT_FALSE(text.contains(zone))
            << locale.name().toStdString() << ": " << text.toStdString();
        EXPECT_FALSE(text.endsWith(' ') || text.endsWith('(') || text.endsWith('[') ||
                     text.endsWith(','))
            << locale.name().toStdString() << ": " << text.toStdString();
        // The seconds are still there: the long format, not the short one.
        EXPECT_TRUE(text.contains(locale.toString(QTime(9, 7, 3), QStringLiteral("s"))))
            << locale.name().toStdString() << ": " << text.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(DateTimeToStr, UsesTheSystemLocale) {
    // Not the application's default locale, which a test or a library may have changed.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const QLocale other = QLocale::system().language() == QLocale::German
                              ? QLocale(QLocale::English, QLocale::UnitedStates)
                              : QLocale(QLocale::German, QLocale::Germany);
    QLocale::setDefault(other);
    const QDateTime moment(kDay, QTime(9, 7, 3));
    const std::string text = DateTimeToStr(moment);
    QLocale::setDefault(previous);
    EXPECT_EQ(text, DateTimeToStr(moment, QLocale::system()));
    EXPECT_NE(text, DateTimeToStr(moment, other));
}

} // namespace
