#include "platform/datetime.h"

#include <QRegularExpression>

namespace rtl {

namespace {

// The locale's long time format without its time zone field ("t" with the brackets or comma
// that set it apart); text in quotes is literal and stays as it is.
QString LongTimeFormat(const QLocale& locale) {
    static const QRegularExpression zone(QStringLiteral("[,\\s]*[(\\[]?t+[)\\]]?"));
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        if (format[i] == QLatin1Char('\'')) {
            qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
            close = close < 0 ? format.size() : close + 1;
            out += format.mid(i, close - i);
            i = close;
        } else {
            qsizetype quote = format.indexOf(QLatin1Char('\''), i);
            if (quote < 0)
                quote = format.size();
            out += format.mid(i, quote - i).remove(zone);
            i = quote;
        }
    }
    return out.trimmed();
}

} // namespace

std::string DateTimeToStr(const QDateTime& moment, const QLocale& locale) {
    QString text = locale.toString(moment.date(), QLocale::ShortFormat);
    if (moment.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(moment.time(), LongTimeFormat(locale));
    return text.toStdString();
}

std::string DateTimeToStr(const QDateTime& moment) {
    return DateTimeToStr(moment, QLocale::system());
}

QDateTime Now() {
    return QDateTime::currentDateTime();
}

} // namespace rtl
