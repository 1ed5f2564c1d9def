#include "table/spoken.h"

#include "table/gamestate.h"

QString SpokenCard(const QString& fileName) {
    if (fileName.isEmpty() || fileName.compare(QLatin1String("no.bmp"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("空き");
    if (fileName.compare(QLatin1String("closed.bmp"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("裏向き");
    // A card face: suit letter, two-digit rank, ".bmp", as CardPicture builds it.
    static const char* const kSuits[] = {"スペード", "ハート", "ダイヤ", "クラブ"};
    static const char* const kRanks[] = {"エース", "2", "3",  "4",        "5",        "6",     "7",
                                         "8",      "9", "10", "ジャック", "クイーン", "キング"};
    if (fileName.size() == 7 && fileName.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) &&
        fileName[1].isDigit() && fileName[2].isDigit()) {
        const int suit = fileName[0].toUpper().unicode() - u'A';
        const int rank = fileName.mid(1, 2).toInt();
        if (suit >= 0 && suit < 4 && rank >= 1 && rank <= 13)
            return QString::fromUtf8(kSuits[suit]) + QStringLiteral("の") +
                   QString::fromUtf8(kRanks[rank - 1]);
    }
    return fileName;
}

QString SlotPlaceName(int slot) {
    const bool dealer = slot <= kLastDealerSlot;
    const int place = dealer ? slot - kFirstDealerSlot + 1 : slot - kFirstPlayerSlot + 1;
    return (dealer ? QStringLiteral("ディーラー ") : QStringLiteral("プレイヤー ")) +
           QString::number(place) + QStringLiteral("枚目");
}
QString SpokenSlot(int slot, const QString& fileName) {
    return SlotPlaceName(slot) + QStringLiteral("、") + SpokenCard(fileName);
}

QString SpokenValueName(const char* title, const QString& value, const char* unit) {
    QString name = QString::fromUtf8(title);
    if (!value.isEmpty())
        name += QLatin1Char(' ') + value + QString::fromUtf8(unit);
    return name;
}
