#pragma once
// What a screen reader is told about the table, as pure functions of what it shows.

#include <QString>
#include <QStringList>

// The card a picture file shows, in words:
// "スペードのエース" for "A01.bmp" (A spades, B hearts, C diamonds, D clubs), "裏向き" for
// the back ("closed.bmp"), "空き" for an empty place ("no.bmp", or no picture yet); any other
// file by its name.
QString SpokenCard(const QString& fileName);
// The place of a card slot, 1 to 14: "ディーラー 1枚目" to "ディーラー 7枚目", then
// "プレイヤー 1枚目" to "プレイヤー 7枚目".
QString SlotPlaceName(int slot);
// A card image's name: its place and the card it shows ("ディーラー 1枚目、スペードのエース").
QString SpokenSlot(int slot, const QString& fileName);
// A value label's name: what it holds, then the value in its unit's pattern ("所持金" and
// "%1円" give "所持金 500円"; an empty unit, the value alone); the title alone while the label
// is empty. Title and unit are translated in the context "TForm1".
QString SpokenValueName(const char* title, const QString& value, const char* unit);

// Where a hand stands, as the table area tells it.
enum class TableStage {
    Betting,     // the stake field and BET
    Dealing,     // the opening cards are being dealt
    Deciding,    // HIT and STAND
    StandOnly,   // STAND alone (21 on the deal, or the seventh card)
    Busted,      // BURST alone
    DealerPlays, // the dealer's cards are being revealed
    Result,      // the result, with NEXT
    GameOver,    // the bankroll is gone: only Restart goes on
};
// Where the hand stands, with the keys that go on from there ("HIT は H、STAND は S").
QString SpokenStage(TableStage stage);
// The table area's name: "テーブル、" and the stage.
QString SpokenTableName(TableStage stage);
// What happened in one step, said in one breath: the parts joined by "。", empty ones left
// out.
QString SpokenNews(const QStringList& parts);
