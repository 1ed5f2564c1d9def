#include "table/spoken.h"

#include "rules/gamestate.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* source) {
    return QCoreApplication::translate("Spoken", source);
}

} // namespace

QString SpokenCard(const QString& fileName) {
    if (fileName.isEmpty() || fileName.compare(QLatin1String("no.bmp"), Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("Spoken", "空き");
    if (fileName.compare(QLatin1String("closed.bmp"), Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("Spoken", "裏向き");
    // A card face: suit letter, two-digit rank, ".bmp", as CardPicture builds it.
    static const char* const kSuits[] = {
        QT_TRANSLATE_NOOP("Spoken", "スペード"), QT_TRANSLATE_NOOP("Spoken", "ハート"),
        QT_TRANSLATE_NOOP("Spoken", "ダイヤ"), QT_TRANSLATE_NOOP("Spoken", "クラブ")};
    static const char* const kRanks[] = {QT_TRANSLATE_NOOP("Spoken", "エース"),
                                         "2",
                                         "3",
                                         "4",
                                         "5",
                                         "6",
                                         "7",
                                         "8",
                                         "9",
                                         "10",
                                         QT_TRANSLATE_NOOP("Spoken", "ジャック"),
                                         QT_TRANSLATE_NOOP("Spoken", "クイーン"),
                                         QT_TRANSLATE_NOOP("Spoken", "キング")};
    if (fileName.size() == 7 && fileName.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) &&
        fileName[1].isDigit() && fileName[2].isDigit()) {
        const int suit = fileName[0].toUpper().unicode() - u'A';
        const int rank = fileName.mid(1, 2).toInt();
        if (suit >= 0 && suit < 4 && rank >= 1 && rank <= 13)
            // "%1の%2": the suit, then the rank ("the ace of spades" in English).
            return QCoreApplication::translate("Spoken", "%1の%2")
                .arg(Tr(kSuits[suit]), Tr(kRanks[rank - 1]));
    }
    return fileName;
}

QString SlotPlaceName(int slot) {
    const bool dealer = slot <= kLastDealerSlot;
    const int place = dealer ? slot - kFirstDealerSlot + 1 : slot - kFirstPlayerSlot + 1;
    return (dealer ? QCoreApplication::translate("Spoken", "ディーラー %1枚目")
                   : QCoreApplication::translate("Spoken", "プレイヤー %1枚目"))
        .arg(place);
}
QString SpokenSlot(int slot, const QString& fileName) {
    return SlotPlaceName(slot) + QCoreApplication::translate("Spoken", "、") + SpokenCard(fileName);
}

QString SpokenValueName(const char* title, const QString& value, const char* unit) {
    QString name = QCoreApplication::translate("TForm1", title);
    if (!value.isEmpty())
        name += QLatin1Char(' ') +
                (*unit ? QCoreApplication::translate("TForm1", unit).arg(value) : value);
    return name;
}

QString SpokenStage(TableStage stage) {
    const char* where = "";
    switch (stage) {
    case TableStage::Betting:
        where = QT_TRANSLATE_NOOP("Spoken", "掛け金を入れて BET");
        break;
    case TableStage::Dealing:
        where = QT_TRANSLATE_NOOP("Spoken", "カードを配っています");
        break;
    case TableStage::Deciding:
        where = QT_TRANSLATE_NOOP("Spoken", "HIT は H、STAND は S");
        break;
    case TableStage::StandOnly:
        where = QT_TRANSLATE_NOOP("Spoken", "STAND は S");
        break;
    case TableStage::Busted:
        where = QT_TRANSLATE_NOOP("Spoken", "BURST、S で進みます");
        break;
    case TableStage::DealerPlays:
        where = QT_TRANSLATE_NOOP("Spoken", "ディーラーの番です");
        break;
    case TableStage::Result:
        where = QT_TRANSLATE_NOOP("Spoken", "NEXT は N");
        break;
    case TableStage::GameOver:
        where = QT_TRANSLATE_NOOP("Spoken", "やり直しは F5"); // after "GAME OVER!" itself
        break;
    }
    return Tr(where);
}

QString SpokenTableName(TableStage stage) {
    if (stage == TableStage::GameOver)
        return QCoreApplication::translate("Spoken", "テーブル、GAME OVER!、%1")
            .arg(SpokenStage(stage));
    return QCoreApplication::translate("Spoken", "テーブル、%1").arg(SpokenStage(stage));
}

QString SpokenNews(const QStringList& parts) {
    QStringList said;
    for (const QString& part : parts)
        if (!part.isEmpty())
            said << part;
    return said.join(QCoreApplication::translate("Spoken", "。"));
}
