#include "tests/support/fontfiles.h"

#include <QFile>
#include <QRegularExpression>

QStringList MappedFontFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    static const QRegularExpression font(QStringLiteral("\\.(ttf|ttc|otf|otc|pfb|pcf)(\\.gz)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        if (path.contains(font) && !files.contains(path))
            files << path;
    }
    return files;
}
