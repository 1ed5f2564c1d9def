#pragma once
// Date and time as the player's locale writes them.

#include <QDateTime>
#include <QLocale>
#include <string>

namespace rtl {

// The locale's short date, then a blank and the locale's long time unless the time is
// exactly 00:00:00 (to the millisecond). The long time is written without a time zone, as
// the desktop's own clocks write it. The locale is the system's, read at every call, so a
// change of the system settings applies from then on.
std::string DateTimeToStr(const QDateTime& moment);
std::string DateTimeToStr(const QDateTime& moment, const QLocale& locale);
// Local time now.
QDateTime Now();

} // namespace rtl
