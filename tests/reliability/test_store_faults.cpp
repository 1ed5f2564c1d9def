// Faults of the record store, seen from the game: the record dialog at start-up and the
// table's close. A damaged, partly written, oddly typed or huge record, a folder that cannot
// be written, a full disk, two copies of the game closing at the same moment: each ends with
// the old record or the new one whole, and with the stated error where a write was refused
// (the table then stays open). Full disks and racing copies run in child processes of their
// own (reliability_closer).

#include "platform/errorbox.h"
#include "record/bj102d.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/reliability/reliability.h"
#include "tests/support/storefolder/storefolder.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <iostream>
#include <optional>

namespace {

const QString kWriteRefused = "'Money' の設定に失敗しました.";

// The record on disk, read from a copy so that nothing cached in this process counts.
struct Record {
    QString money, win, lose, time;
    bool whole = false; // the file parses without a fault
};

Record OnDisk(const StoreFolder& store) {
    Record r;
    r.money = store.Value("BJ\\Money", "Money");
    r.win = store.Value("BJ\\Win", "Win");
    r.lose = store.Value("BJ\\Lose", "Lose");
    r.time = store.Value("BJ\\Time", "Time");
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath("copy.ini");
    if (QFile::copy(store.RecordFile(), copy)) {
        QSettings settings(copy, QSettings::IniFormat);
        settings.allKeys();
        r.whole = settings.status() == QSettings::NoError;
    }
    return r;
}

// What closing the table should do to the record.
enum class Closing {
    Saves,   // the new record, whole
    Keeps,   // nothing written: the old bankroll was higher
    Refused, // the error box, the table stays open, the file as it was
    Either,  // a file too damaged to say what it held: the old bytes or the new record
};

struct DamagedRecord {
    const char* name;
    QByteArray file;        // the record file's bytes
    const char* shown[4];   // the dialog's four values; nullptr: not fixed, but short
    const char* startUpBox; // the box at start-up, or nullptr
    Closing closing;        // closing with 700 yen, 7 wins, 3 losses
    const char* closingBox; // with Refused
    const char* catches;
};

void PrintTo(const DamagedRecord& c, std::ostream* os) {
    *os << c.name;
}

QByteArray Ini(const QByteArray& lines) {
    return "[BJ]\n" + lines;
}

const QByteArray kWhole = Ini("Lose\\Lose=6\nMoney\\Money=800\nTime\\Time=t\nWin\\Win=5\n");

std::vector<DamagedRecord> DamagedRecords() {
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    const QByteArray megabyte(1 << 20, '9');
    QByteArray manyOthers = "[BJ]\n";
    for (int i = 0; i < 20000; ++i)
        manyOthers += "Other\\Value" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    manyOthers += "Money\\Money=800\n";
    const QByteArray zeroInside = Ini(QByteArray("Money\\Money=8") + '\0' + "00\n");
    const QByteArray markup =
        Ini("Lose\\Lose=\"&lt;\"\nMoney\\Money=<b>9</b>\nTime\\Time=<img src=x>\nWin\\Win=<i>\n");
    const QByteArray longTime =
        Ini("Money\\Money=800\nTime\\Time=" + QByteArray(1 << 20, 'x') + "\n");
    const QByteArray moneyNumber =
        Ini("Money\\Money=@Variant(\\0\\0\\0\\x2\\0\\0\\x3\\x84)\nWin\\Win=5\n");
    const char* const kMoneyType = "'Money' のﾃﾞｰﾀ型が不正です.";
    const char* const kWinType = "'Win' のﾃﾞｰﾀ型が不正です.";
    // clang-format off
    return {
        // name, the file, the dialog's four values, the box at start-up, the close, its box,
        //     what it catches
        {"Whole",                        kWhole,                                            {"800", "5", "6", "t"},                     nullptr,    Closing::Keeps,   nullptr,
            "(none: a whole record of 800 is kept by a bankroll of 700)"},
        {"EmptyFile",                    "",                                                {"0", "0", "0", "0/0/0 0:00:00"},           nullptr,    Closing::Saves,   nullptr,
            "an empty file taken for a damaged one that cannot be replaced"},
        {"CutInTheMoneyValue",           Ini("Lose\\Lose=6\nMoney\\Money=8"),               {"8", "0", "6", "0/0/0 0:00:00"},           nullptr,    Closing::Saves,   nullptr,
            "the part of a value that was written lost or misread"},
        {"CutInAValueName",              Ini("Lose\\Lose=6\nMoney\\Mon"),                   {"0", "0", "6", "0/0/0 0:00:00"},           nullptr,    Closing::Saves,   nullptr,
            "a line without \"=\" stopping the read or the save"},
        {"CutInTheSectionName",          "[B",                                              {"0", "0", "0", "0/0/0 0:00:00"},           nullptr,    Closing::Saves,   nullptr,
            "a section name without its end stopping the save"},
        {"Garbage",                      garbage,                                           {nullptr, nullptr, nullptr, nullptr},       nullptr,    Closing::Saves,   nullptr,
            "binary junk crashing the reader, or kept in place of the new record"},
        {"ZeroBytesInAValue",            zeroInside,                                        {nullptr, "0", "0", "0/0/0 0:00:00"},       nullptr,    Closing::Either,  nullptr,
            "a zero byte read past, or the text after it taken as the value"},
        {"MegabyteOfDigits",             Ini("Money\\Money=" + megabyte + "\n"),            {nullptr, "0", "0", "0/0/0 0:00:00"},       nullptr,    Closing::Saves,   nullptr,
            "a bankroll that does not convert kept as a record nobody can beat"},
        {"MegabyteOfTime",               longTime,                                          {"800", "0", "0", nullptr},                 nullptr,    Closing::Keeps,   nullptr,
            "a long text laid out whole, the dialog taking seconds at start-up"},
        {"Markup",                       markup,                                            {"<b>9</b>", "<i>", "&lt;", "<img src=x>"}, nullptr,    Closing::Saves,   nullptr,
            "stored texts shown as rich text: tags vanish, entities turn into characters"},
        {"MoneyOfAnotherType",           moneyNumber,                                       {"0", "0", "0", "0/0/0 0:00:00"},           kMoneyType, Closing::Refused, kMoneyType,
            "a number stored as a number read as text, or as 0"},
        {"MoneyWithAThousandsSeparator", Ini("Money\\Money=1,000\n"),                       {"1,000", "0", "0", "0/0/0 0:00:00"},       nullptr,    Closing::Saves,   nullptr,
            "a comma taken for a list of values, a type no close can ever read"},
        {"WinOfAnotherType",             Ini("Money\\Money=600\nWin\\Win=@ByteArray(5)\n"), {"600", "0", "0", "0/0/0 0:00:00"},         kWinType,   Closing::Saves,   nullptr,
            "a save that reads more than the bankroll, or the damaged value left behind"},
        {"ThousandsOfOtherValues",       manyOthers,                                        {"800", "0", "0", "0/0/0 0:00:00"},         nullptr,    Closing::Keeps,   nullptr,
            "values of no interest slowing or stopping the read"},
    };
    // clang-format on
}

class DamagedRecordAtTheTable : public TableTest,
                                public testing::WithParamInterface<DamagedRecord> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        SetApplicationTitle(kTableCaption);
    }

    StoreFolder store;
    ErrorBoxCatcher boxes;
};

TEST_P(DamagedRecordAtTheTable, IsShownAsStoredAndReplacedWholeOrKept) {
    const DamagedRecord& c = GetParam();
    SCOPED_TRACE(c.catches);
    store.WriteRecordFile(c.file);
    const QByteArray before = store.RecordBytes();

    // Start-up: the table, then the dialog reads the record once.
    OpenTable();
    std::unique_ptr<TForm2> dialog;
    const double took = ElapsedMs([&] { dialog = std::make_unique<TForm2>(); });
    if (c.file.size() > 100'000)
        std::cout << "the record dialog read a " << c.file.size() << "-byte record in " << took
                  << " ms\n";
    EXPECT_EQ(boxes.Messages(), c.startUpBox ? QStringList{c.startUpBox} : QStringList{});
    const QLabel* values[] = {dialog->Label5, dialog->Label6, dialog->Label7, dialog->Label8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(values[i]->textFormat(), Qt::PlainText);
        if (c.shown[i]) {
            EXPECT_EQ(values[i]->text().toStdString(), c.shown[i]) << "value " << i + 1;
        } else if (c.closing == Closing::Either) {
            EXPECT_LE(values[i]->text().size(), 40) << "value " << i + 1;
        }
    }
    if (std::string(c.name) == "MegabyteOfTime") {
        // Shortened to the room its label has, from the value's beginning.
        const QString shown = dialog->Label8->text();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.left(40).toStdString();
        EXPECT_GT(shown.size(), 1);
        EXPECT_EQ(shown.count('x'), shown.size() - 1) << shown.left(40).toStdString();
        EXPECT_TRUE(dialog->rect().contains(dialog->Label8->geometry()));
    }
    boxes.Clear();

    // Closing with 700 yen.
    GameState.Money = 700;
    GameState.Wins = 7;
    GameState.Losses = 3;
    QSignalSpy closed(form.get(), &TForm1::closed);
    form->Exit1->trigger();
    const Record after = OnDisk(store);
    const bool saved = after.whole && after.money == "700" && after.win == "7" &&
                       after.lose == "3" && !after.time.isEmpty();
    switch (c.closing) {
    case Closing::Saves:
        EXPECT_TRUE(saved) << after.money.toStdString() << " " << after.win.toStdString();
        break;
    case Closing::Keeps:
    case Closing::Refused:
        EXPECT_EQ(store.RecordBytes(), before);
        break;
    case Closing::Either:
        EXPECT_TRUE(saved || store.RecordBytes() == before);
        break;
    }
    if (c.closing == Closing::Refused) {
        EXPECT_EQ(boxes.Messages(), QStringList{c.closingBox});
        EXPECT_EQ(closed.count(), 0) << "the table must stay open";
        EXPECT_TRUE(form->isVisible());
    } else {
        EXPECT_EQ(boxes.Messages(), QStringList{});
        EXPECT_EQ(closed.count(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecordAtTheTable, testing::ValuesIn(DamagedRecords()),
                         [](const auto& info) { return std::string(info.param.name); });

// The store's folder cannot be written (a plain file stands where it should be; root is
// refused too): closing reports the refused write and the table stays open with its
// bankroll; once the folder can be written again, the next close saves.
class UnwritableFolder : public TableTest {
protected:
    StoreFolder store;
    ErrorBoxCatcher boxes;
};

TEST_F(UnwritableFolder, RefusesTheSaveKeepsTheOldRecordAndTheTableOpen) {
    SetApplicationTitle(kTableCaption);
    store.WriteRecord("800", "5", "6", "t");
    OpenTable();
    TForm2 dialog;
    EXPECT_EQ(dialog.Label5->text().toStdString(), "800");

    // The record's folder is moved away and a plain file takes its place.
    QDir root(store.Path());
    ASSERT_TRUE(root.rename("BJ", "BJ.away"));
    store.BlockFolder();
    GameState.Money = 900;
    QSignalSpy closed(form.get(), &TForm1::closed);
    form->Exit1->trigger();
    EXPECT_EQ(boxes.Messages(), QStringList{kWriteRefused});
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(GameState.Money, 900);

    // Clearing the record is refused the same way, and does not close the table.
    boxes.Clear();
    boxes.SetAnswer(QString("はい(&Y)"));
    form->Clear1->trigger();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Messages()[1], kWriteRefused);
    EXPECT_EQ(closed.count(), 0);

    // The old record is untouched; with its folder back, the close after a failed clear
    // saves as it would have before it: nothing was cleared.
    ASSERT_TRUE(QFile::remove(store.Path() + "/BJ"));
    ASSERT_TRUE(root.rename("BJ.away", "BJ"));
    EXPECT_EQ(OnDisk(store).money, "800");
    boxes.Clear();
    form->Exit1->trigger();
    EXPECT_EQ(boxes.Messages(), QStringList{});
    EXPECT_EQ(closed.count(), 1);
    const Record after = OnDisk(store);
    EXPECT_TRUE(after.whole);
    EXPECT_EQ(after.money, "900");
}

TEST_F(UnwritableFolder, ASaveRefusedOnceGoesThroughOnTheNextClose) {
    SetApplicationTitle(kTableCaption);
    store.BlockFolder();
    OpenTable();
    GameState.Money = 900;
    GameState.Wins = 4;
    QSignalSpy closed(form.get(), &TForm1::closed);
    form->Exit1->trigger();
    EXPECT_EQ(boxes.Messages(), QStringList{kWriteRefused});
    EXPECT_EQ(closed.count(), 0);

    ASSERT_TRUE(QFile::remove(store.Path() + "/BJ"));
    boxes.Clear();
    form->Exit1->trigger();
    EXPECT_EQ(boxes.Messages(), QStringList{});
    EXPECT_EQ(closed.count(), 1);
    const Record after = OnDisk(store);
    EXPECT_TRUE(after.whole);
    EXPECT_EQ(after.money, "900");
    EXPECT_EQ(after.win, "4");
}

// A copy of the game in a process of its own (reliability_closer), in a store of the test's.
class Closer {
public:
    // configHome: XDG_CONFIG_HOME, the store's folder unless given.
    Closer(const StoreFolder& store, int money, int wins, int losses,
           std::optional<long> fileSizeLimit = std::nullopt,
           const std::optional<QString>& configHome = std::nullopt) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome.value_or(store.Path()));
        env.insert("HOME", store.Path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(AssetFolder::SourceDir());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QString::number(money), QString::number(wins), QString::number(losses)};
        if (fileSizeLimit)
            args << QString::number(*fileSizeLimit);
        process_.start(RELIABILITY_CLOSER, args);
    }
    ~Closer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Waits until the game has started; false if it did not.
    bool WaitReady() {
        while (!output_.contains("ready\n")) {
            if (!process_.waitForReadyRead(20'000))
                return false;
            output_ += process_.readAll();
        }
        return true;
    }
    // Tells it to close, at once (QProcess would hold the line until its next wait).
    void Close() {
        process_.write("go\n");
        process_.waitForBytesWritten(5000);
    }
    // Everything it printed after "ready", line by line.
    QStringList Finish() {
        process_.closeWriteChannel();
        process_.waitForFinished(30'000);
        output_ += process_.readAll();
        const QString all = QString::fromUtf8(output_);
        return all.mid(all.indexOf("ready\n") + 6).split('\n', Qt::SkipEmptyParts);
    }

private:
    QProcess process_;
    QByteArray output_;
};

// A relative XDG_CONFIG_HOME is not valid: the record goes to ~/.config, not below the
// folder the game was started from.
TEST(ConfigHome, ARelativeOneIsIgnored) {
    StoreFolder store; // also HOME
    const QString relative =
        QStringLiteral("relative-config-%1").arg(QCoreApplication::applicationPid());
    const QString misplaced = QDir(AssetFolder::SourceDir()).filePath(relative);
    Closer game(store, 700, 3, 4, std::nullopt, relative + QStringLiteral("/deeper"));
    ASSERT_TRUE(game.WaitReady());
    game.Close();
    EXPECT_EQ(game.Finish(), QStringList{"closed"});
    const bool wentBelowTheStart = QFileInfo::exists(misplaced);
    QDir(misplaced).removeRecursively();
    EXPECT_FALSE(wentBelowTheStart) << "the record went below the folder the game started in";
    QSettings record(store.Path() + QStringLiteral("/.config/BJ/record.ini"), QSettings::IniFormat);
    EXPECT_EQ(record.value("BJ/Money/Money").toString(), QStringLiteral("700"));
}

// A full disk, made with a limit on the size of the files the closing game may write. The
// whole record the game writes here is some 74 bytes.
struct FullDisk {
    const char* name;
    long limit;
    bool fits;
};

void PrintTo(const FullDisk& c, std::ostream* os) {
    *os << c.name;
}

class FullDiskAtClose : public testing::TestWithParam<std::tuple<FullDisk, bool>> {};

TEST_P(FullDiskAtClose, RefusesTheSaveOrSavesWhole) {
    const auto& [disk, withRecord] = GetParam();
    StoreFolder store;
    if (withRecord)
        store.WriteRecord("800", "5", "6", "t");
    const QByteArray before = store.RecordBytes();
    Closer game(store, 900, 9, 1, disk.limit);
    ASSERT_TRUE(game.WaitReady());
    game.Close();
    const QStringList said = game.Finish();
    if (disk.fits) {
        EXPECT_EQ(said, QStringList{"closed"});
        const Record after = OnDisk(store);
        EXPECT_TRUE(after.whole);
        EXPECT_EQ(after.money, "900");
        EXPECT_EQ(after.win, "9");
    } else {
        EXPECT_EQ(said, (QStringList{"box: " + kWriteRefused, "open"}));
        EXPECT_EQ(store.RecordBytes(), before) << "the old record must stay as it was";
        EXPECT_EQ(store.RecordExists(), withRecord) << "no empty record left behind";
    }
    // Nothing half-written is left lying beside the record.
    QStringList left = QDir(store.Path() + "/BJ").entryList(QDir::Files | QDir::Hidden);
    left.removeAll("record.ini");
    EXPECT_EQ(left, QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Limits, FullDiskAtClose,
                         testing::Combine(testing::Values(FullDisk{"NothingFits", 0, false},
                                                          FullDisk{"HalfTheRecordFits", 40, false},
                                                          FullDisk{"AllButTheLastBytesFit", 70,
                                                                   false},
                                                          FullDisk{"PlentyOfRoom", 1 << 20, true}),
                                          testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_OverARecord" : "_FirstRecord");
                         });

// Two copies of the game closing at the same moment, over and over: the record is always
// the whole record of one of them, never a mix. With equal bankrolls both write (a tie
// overwrites), so their saves truly meet. With different ones the higher bankroll must be
// the record: both reading the old record and then both writing let the lower one, written
// last, replace the higher (it did in more than half the rounds before the saves took a
// lock).
struct Pair {
    const char* name;
    int money[2];
};

void PrintTo(const Pair& c, std::ostream* os) {
    *os << c.name;
}

class TwoCopiesClosing : public testing::TestWithParam<Pair> {};

TEST_P(TwoCopiesClosing, LeaveOneWholeRecord) {
    constexpr int kRounds = 15;
    int left[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        StoreFolder store;
        store.WriteRecord("800", "5", "6", "t");
        // Each copy's counts are its own, so a mixed record shows.
        std::unique_ptr<Closer> copies[2];
        for (int i = 0; i < 2; ++i)
            copies[i] = std::make_unique<Closer>(store, GetParam().money[i], 10 + i, 20 + i);
        for (auto& copy : copies)
            ASSERT_TRUE(copy->WaitReady());
        // Either may be told first.
        copies[round % 2]->Close();
        copies[1 - round % 2]->Close();
        for (auto& copy : copies)
            EXPECT_EQ(copy->Finish(), QStringList{"closed"});
        const Record after = OnDisk(store);
        ASSERT_TRUE(after.whole);
        const int i = after.win.toInt() - 10;
        ASSERT_TRUE(i == 0 || i == 1) << "Win " << after.win.toStdString();
        EXPECT_EQ(after.money.toInt(), GetParam().money[i]);
        EXPECT_EQ(after.money.toInt(), std::max(GetParam().money[0], GetParam().money[1]))
            << "the higher record was lost";
        EXPECT_EQ(after.lose.toInt(), 20 + i) << "a record of two halves";
        EXPECT_FALSE(after.time.isEmpty());
        ++left[i];
    }
    std::cout << "the first copy's record was left " << left[0] << " times, the second's "
              << left[1] << " times\n";
}

INSTANTIATE_TEST_SUITE_P(Bankrolls, TwoCopiesClosing,
                         testing::Values(Pair{"Equal", {900, 900}}, Pair{"Different", {900, 1900}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TwoCopiesClosingBesideTheRecord, OneBelowItWritesNothing) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        StoreFolder store;
        store.WriteRecord("800", "5", "6", "t");
        Closer poorer(store, 300, 1, 2);
        Closer richer(store, 1200, 12, 3);
        ASSERT_TRUE(poorer.WaitReady());
        ASSERT_TRUE(richer.WaitReady());
        poorer.Close();
        richer.Close();
        EXPECT_EQ(poorer.Finish(), QStringList{"closed"});
        EXPECT_EQ(richer.Finish(), QStringList{"closed"});
        const Record after = OnDisk(store);
        EXPECT_TRUE(after.whole);
        EXPECT_EQ(after.money, "1200");
        EXPECT_EQ(after.win, "12");
        EXPECT_EQ(after.lose, "3");
    }
}

} // namespace
