#include "table/spoken.h"

#include "rules/gamestate.h"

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

QString SpokenStage(TableStage stage) {
    const char* where = "";
    switch (stage) {
    case TableStage::Betting:
        where = "掛け金を入れて BET";
        break;
    case TableStage::Dealing:
        where = "カードを配っています";
        break;
    case TableStage::Deciding:
        where = "HIT は H、STAND は S";
        break;
    case TableStage::StandOnly:
        where = "STAND は S";
        break;
    case TableStage::Busted:
        where = "BURST、S で進みます";
        break;
    case TableStage::DealerPlays:
        where = "ディーラーの番です";
        break;
    case TableStage::Result:
        where = "NEXT は N";
        break;
    case TableStage::GameOver:
        where = "やり直しは F5"; // after "GAME OVER!" itself
        break;
    }
    return QString::fromUtf8(where);
}

QString SpokenTableName(TableStage stage) {
    if (stage == TableStage::GameOver)
        return QStringLiteral("テーブル、GAME OVER!、") + SpokenStage(stage);
    return QStringLiteral("テーブル、") + SpokenStage(stage);
}

QString SpokenNews(const QStringList& parts) {
    QStringList said;
    for (const QString& part : parts)
        if (!part.isEmpty())
            said << part;
    return said.join(QStringLiteral("。"));
}
