#pragma once
// The best record across runs: saved when the main window closes if the bankroll at least
// equals the stored one, and cleared from the menu after a warning. The two handlers of
// the main window that do this call these functions; failures throw Exception and reach
// the error box through the handler.

#include "rtl/modalresult.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Where each of the four values lives: its own section below the store's root.
inline constexpr const char* kRecordRoot = "Software";
inline constexpr const char* kMoneySection = "BJ\\Money";
inline constexpr const char* kWinSection = "BJ\\Win";
inline constexpr const char* kLoseSection = "BJ\\Lose";
inline constexpr const char* kTimeSection = "BJ\\Time";
inline constexpr const char* kMoneyName = "Money";
inline constexpr const char* kWinName = "Win";
inline constexpr const char* kLoseName = "Lose";
inline constexpr const char* kTimeName = "Time";
// What an absent time reads as.
inline constexpr const char* kNoRecordTime = "0/0/0 0:00:00";

// The question asked before clearing.
inline constexpr const char* kClearQuestion = QT_TRANSLATE_NOOP(
    "TForm1", "記録をクリアしてもいいですか？　クリアを実行するとゲームは終了します。");

// The whole of the main window's close event, given the closing bankroll, the hands won and
// lost and the answer to the clear-record question. Nothing when the record was cleared in
// this run (clearAnswer is mrYes), and no value given back. Otherwise the stored best
// bankroll is read from the store and given back, and, if money is at least that, money,
// wins, losses and the time of saving are written in that order. A failure throws, and the
// caller keeps the window open.
std::optional<int> SaveRecordOnClose(int money, int wins, int losses, ModalResult clearAnswer);

// The warning question; answers mrYes, mrNo or mrCancel (Esc or the frame's close).
ModalResult AskClearRecord();

// Writes "0", "0", "0" and the time of clearing.
void WriteClearedRecord();
