#include "record/bestrecord.h"

#include "platform/datetime.h"
#include "platform/messagedlg.h"
#include "platform/rtl.h"
#include "record/regini.h"
#include "record/savelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

using rtl::DateTimeToStr;
using rtl::Exception;
using rtl::Format;
using rtl::Now;

namespace {

QString FromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

#ifndef Q_OS_WIN

[[noreturn]] void StoreUnavailable() {
    throw Exception(Format(kMsgWriteFailed, kMoneyName));
}

#endif

// Two copies of the game closing at the same moment must not both read the old record and
// then both write: the lower bankroll, written last, would replace the higher one saved a
// moment before. Every save, from the read of the stored best to the new file in place, is
// done under a lock file beside the record file, and a copy that finds it held waits for
// it and then reads the stored best afresh.
std::unique_ptr<QLockFile> LockRecordFile() {
#ifdef Q_OS_WIN
    return nullptr; // the registry
#else
    const QFileInfo record(TRegIniFile(FromUtf8(kRecordRoot)).FileName());
    QDir().mkpath(record.absolutePath());
    bool unavailable = false;
    std::unique_ptr<QLockFile> lock =
        TakeSaveLock(record.absoluteFilePath() + QStringLiteral(".save.lock"),
                     record.absoluteFilePath(), unavailable);
    if (unavailable)
        StoreUnavailable();
    return lock;
#endif
}

} // namespace

std::optional<int> SaveRecordOnClose(int money, int wins, int losses, ModalResult clearAnswer) {
    if (clearAnswer == mrYes)
        return std::nullopt;
    const std::unique_ptr<QLockFile> lock = LockRecordFile();
    int storedBest = 0;
    {
        TRegIniFile regFile(FromUtf8(kRecordRoot));
        storedBest = regFile.ReadInteger(FromUtf8(kMoneySection), FromUtf8(kMoneyName), 0);
    }
    if (money < storedBest)
        return storedBest;
    TRegIniFile regFile(FromUtf8(kRecordRoot));
    regFile.WriteInteger(FromUtf8(kMoneySection), FromUtf8(kMoneyName), money);
    regFile.WriteInteger(FromUtf8(kWinSection), FromUtf8(kWinName), wins);
    regFile.WriteInteger(FromUtf8(kLoseSection), FromUtf8(kLoseName), losses);
    regFile.WriteString(FromUtf8(kTimeSection), FromUtf8(kTimeName),
                        QString::fromStdString(DateTimeToStr(Now())));
    regFile.UpdateFile();
    return storedBest;
}

ModalResult AskClearRecord() {
    return MessageDlgWarning(FromUtf8(kClearQuestion));
}

void WriteClearedRecord() {
    const std::unique_ptr<QLockFile> lock = LockRecordFile();
    TRegIniFile regFile(FromUtf8(kRecordRoot));
    regFile.WriteString(FromUtf8(kMoneySection), FromUtf8(kMoneyName), QStringLiteral("0"));
    regFile.WriteString(FromUtf8(kWinSection), FromUtf8(kWinName), QStringLiteral("0"));
    regFile.WriteString(FromUtf8(kLoseSection), FromUtf8(kLoseName), QStringLiteral("0"));
    regFile.WriteString(FromUtf8(kTimeSection), FromUtf8(kTimeName),
                        QString::fromStdString(DateTimeToStr(Now())));
    regFile.UpdateFile();
}
