// The time of day that the record is stamped with, on the real clock.

#include "platform/datetime.h"

#include <QDateTime>
#include <gtest/gtest.h>

using rtl::Now;

namespace {

TEST(DateTimeToStr, NowIsLocalTimeNow) {
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

} // namespace
