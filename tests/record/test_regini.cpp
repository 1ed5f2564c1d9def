// The settings object on a real INI store in a temporary folder.

#include "record/regini.h"
#include "tests/record/reginitesting.h"
#include "tests/support/savedenvironment.h"
#include "tests/support/storefolder/storefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace reginitesting;

namespace {

// The bankroll written as a text by one object, and read back by a new one.
void WriteMoney(const QString& text) {
    TRegIniFile file(kRoot);
    file.WriteString(kMoneySection, kMoney, text);
    file.UpdateFile();
}

QString ReadMoney() {
    return TRegIniFile(kRoot).ReadString(kMoneySection, kMoney, QStringLiteral("<absent>"));
}

} // namespace

TEST(RegIniFile, AbsentSectionOrValueGivesTheDefault) {
    StoreFolder store;
    {
        TRegIniFile file(kRoot);
        EXPECT_EQ(file.ReadString(kMoneySection, kMoney, QStringLiteral("none")), "none");
        EXPECT_EQ(file.ReadInteger(kMoneySection, kMoney, 42), 42);
    }
    EXPECT_FALSE(store.RecordExists()) << "reading must not create the store";

    store.WriteRecordFile("[BJ]\nMoney\\Other=5\nWin\\Win=3\n");
    TRegIniFile file(kRoot);
    EXPECT_EQ(file.ReadString(kMoneySection, kMoney, QStringLiteral("none")), "none");
    EXPECT_EQ(file.ReadInteger(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), 0), 3);
}

TEST(RegIniFile, WritesLandInTheUserConfigurationFileUnderTheirSections) {
    StoreFolder store;
    {
        TRegIniFile file(kRoot);
        EXPECT_EQ(file.FileName(), store.RecordFile());
        file.WriteInteger(kMoneySection, kMoney, 800);
        file.WriteString(QStringLiteral("BJ\\Time"), QStringLiteral("Time"),
                         QStringLiteral("2024/05/06 7:08:09"));
        file.UpdateFile();
    }
    EXPECT_EQ(store.Value("BJ\\Money", "Money"), "800");
    EXPECT_EQ(store.Value("BJ\\Time", "Time"), "2024/05/06 7:08:09");
    // Numbers are kept as text.
    QSettings raw(store.RecordFile(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("BJ/Money/Money").typeId(), QMetaType::QString);
}

TEST(RegIniFile, AnyTextComesBackAsTheSamePlainString) {
    const QString texts[] = {
        QStringLiteral(""),
        QStringLiteral("1, 2"),        // would read back as a list if unquoted
        QStringLiteral("@Variant(x)"), // would read back as a variant if unescaped
        QStringLiteral("@@"),          //
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("a;b=c\"d\\e"), // INI specials
        QStringLiteral("最高得点 ¥ ﾃﾞｰﾀ"),
        QStringLiteral("line\nbreak"),
        QStringLiteral("tab\tcontrol\x01"
                       "1 and \\x41"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("\u2068isolated\u2069 \U0001F0A1"), // beyond ASCII, a surrogate pair
        QString(100000, QLatin1Char('9')),                 // very long
    };
    for (const QString& text : texts) {
        StoreFolder store;
        WriteMoney(text);
        EXPECT_EQ(ReadMoney(), text) << text.left(40).toStdString();
        // An earlier build kept the record through QSettings: what is written here must read
        // the same there, and what QSettings wrote must read the same here.
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), text) << text.left(40).toStdString();
        QTemporaryDir other;
        const QString written = other.filePath(QStringLiteral("written.ini"));
        {
            QSettings settings(written, QSettings::IniFormat);
            settings.setValue(QStringLiteral("BJ/Money/Money"), text);
        }
        QFile file2(written);
        ASSERT_TRUE(file2.open(QIODevice::ReadOnly));
        store.WriteRecordFile(file2.readAll());
        EXPECT_EQ(ReadMoney(), text) << text.left(40).toStdString();
    }
}

// Texts QSettings itself would not bring back as they were; the store does.
TEST(RegIniFile, TextsThatHaveNoPlainFormInTheFileReadBackAsWritten) {
    const QString texts[] = {
        QStringLiteral("\uFEFFbyte-order mark first"),
        QStringLiteral("a\"\uFEFF after a quote"),
        QString(QChar(0xD800)) + QStringLiteral("1 half a pair"),
        QStringLiteral("x") + QChar(0xDC00),
    };
    for (const QString& text : texts) {
        StoreFolder store;
        WriteMoney(text);
        EXPECT_EQ(ReadMoney(), text) << text.toStdString();
    }
}

TEST(RegIniFile, ReadIntegerTurnsLeading0xIntoHexAndOtherwiseConvertsStrictly) {
    struct Case {
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        {"500", 500},
        {"0x1F4", 500},
        {"0X1f4", 500},
        {"$1F4", 500},
        {"0x", -1}, // too short to be turned into "$"
        {"0x-1", -1},
        {"x1F4", -1},
        {"\" 0x1F4\"", -1}, // the prefix must lead
        {"\"  12\"", 12},   // leading blanks are skipped
        {"+7", 7},
        {"-5", -5},
        {"\"12 \"", -1},
        {"\"\"", -1}, // empty text
        {"abc", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -1},
        {"0x7FFFFFFF", 2147483647},
        {"0x80000000", -1},
        {"１２", -1}, // full-width digits
        {"1.5", -1},
    };
    for (const Case& c : cases) {
        StoreFolder store;
        store.WriteRecord(c.stored, nullptr, nullptr, nullptr);
        TRegIniFile file(kRoot);
        EXPECT_EQ(file.ReadInteger(kMoneySection, kMoney, -1), c.expected) << c.stored;
    }
}

TEST(RegIniFile, AStoredValueThatIsNotAPlainStringFailsTheRead) {
    const char* stored[] = {
        "@Variant(\\0\\0\\0\\x2\\0\\0\\x1\\xf4)", // an int
        "@ByteArray(500)",
        "@Invalid()",
        "@Rect(1 2 3 4)",
        "@Size(1 2)",
        "@Point(1 2)",
        "@String(\\0a)",
        "@DateTime(x)",
    };
    for (const char* value : stored) {
        StoreFolder store;
        store.WriteRecord(value, nullptr, nullptr, nullptr);
        const QByteArray before = store.RecordBytes();
        TRegIniFile file(kRoot);
        const std::string expected = Message(kMsgBadDataType, "Money");
        EXPECT_EQ(FailureOf([&] { file.ReadString(kMoneySection, kMoney, {}); }), expected)
            << value;
        EXPECT_EQ(FailureOf([&] { file.ReadInteger(kMoneySection, kMoney, 0); }), expected)
            << value;
        EXPECT_EQ(store.RecordBytes(), before);
    }
}

// A comma is part of the text, as it would be in a registry string: "1,000" written by hand
// is the text "1,000" (which converts to no number), not a list that no close could read.
TEST(RegIniFile, ACommaIsPartOfTheText) {
    struct Case {
        const char* stored;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"1,000",          "1,000"},
        {"1, 2",           "1, 2"},
        {" a , b , ",      "a , b ,"},
        {",",              ","},
        {"\"x\", \"y\"", "x, y"},
        {"\"1, 2\"",       "1, 2"},
    };
    // clang-format on
    for (const Case& c : cases) {
        StoreFolder store;
        store.WriteRecord(c.stored, nullptr, nullptr, nullptr);
        TRegIniFile file(kRoot);
        EXPECT_EQ(file.ReadString(kMoneySection, kMoney, {}), c.text) << c.stored;
        EXPECT_EQ(file.ReadInteger(kMoneySection, kMoney, -1), -1) << c.stored;
    }
}

TEST(RegIniFile, QuotedAndEscapedTextsAreStrings) {
    StoreFolder store;
    store.WriteRecord("\"1, 2\"", "@@x", "12\\0ab", "@@Invalid()");
    TRegIniFile file(kRoot);
    EXPECT_EQ(file.ReadString(kMoneySection, kMoney, {}), "1, 2");
    EXPECT_EQ(file.ReadString(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), {}), "@x");
    // A text is taken up to its first zero character.
    EXPECT_EQ(file.ReadString(QStringLiteral("BJ\\Lose"), QStringLiteral("Lose"), {}), "12");
    EXPECT_EQ(file.ReadInteger(QStringLiteral("BJ\\Lose"), QStringLiteral("Lose"), 0), 12);
    EXPECT_EQ(file.ReadString(QStringLiteral("BJ\\Time"), QStringLiteral("Time"), {}),
              "@Invalid()");
}

TEST(RegIniFile, AStoreThatCannotBeOpenedRefusesTheRead) {
    StoreFolder store;
    // A folder where the record file should be: it exists but cannot be read, for root too.
    ASSERT_TRUE(QDir(store.Path()).mkpath(QStringLiteral("BJ/record.ini")));
    TRegIniFile file(kRoot);
    EXPECT_EQ(FailureOf([&] { file.ReadString(kMoneySection, kMoney, {}); }),
              Message(kMsgReadFailed, "Money"));
    EXPECT_EQ(
        FailureOf([&] { file.ReadInteger(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), 0); }),
        Message(kMsgReadFailed, "Win"));
}

TEST(RegIniFile, ADamagedFileReadsAsFarAsItGoesAndASaveMakesItWholeAgain) {
    const QByteArray damaged[] = {
        QByteArray("[BJ\nMoney\\Money=800\n"),                // unterminated section
        QByteArray("[BJ]\nMoney\\Money=800\ngarbage line\n"), // line without "="
        QByteArray("\x00\x01\x02\xff\xfe[\x00]=\n\n=\x00", 14),
        QByteArray(200000, '['),
        QByteArray("[BJ]\nMoney\\Money=\"unterminated\n"),
        QByteArray("\xef\xbb\xbf[BJ]\nMoney\\Money=\\x\n"),
    };
    for (const QByteArray& bytes : damaged) {
        StoreFolder store;
        store.WriteRecordFile(bytes);
        {
            TRegIniFile file(kRoot);
            const QString money = file.ReadString(kMoneySection, kMoney, QStringLiteral("0"));
            EXPECT_LE(money.size(), 20);
            file.ReadInteger(kMoneySection, kMoney, 0);
        }
        {
            TRegIniFile file(kRoot);
            file.WriteInteger(kMoneySection, kMoney, 900);
            file.WriteInteger(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), 4);
            EXPECT_NO_THROW(file.UpdateFile());
        }
        QSettings check(store.RecordFile(), QSettings::IniFormat);
        check.allKeys();
        EXPECT_EQ(check.status(), QSettings::NoError);
        EXPECT_EQ(check.value("BJ/Money/Money").toString(), "900");
        EXPECT_EQ(check.value("BJ/Win/Win").toString(), "4");
    }
}

TEST(RegIniFile, WritesReachTheFileTogetherAtUpdateFile) {
    StoreFolder store;
    store.WriteRecord("800", "1", "2", "old");
    const QByteArray before = store.RecordBytes();
    TRegIniFile file(kRoot);
    file.WriteInteger(kMoneySection, kMoney, 900);
    file.WriteInteger(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), 5);
    EXPECT_EQ(store.RecordBytes(), before);
    file.UpdateFile();
    EXPECT_EQ(store.Value("BJ\\Money", "Money"), "900");
    EXPECT_EQ(store.Value("BJ\\Win", "Win"), "5");
    EXPECT_EQ(store.Value("BJ\\Lose", "Lose"), "2");
}

TEST(RegIniFile, AStoreThatCannotBeWrittenRefusesTheFirstValueOfTheSave) {
    StoreFolder store;
    store.BlockFolder();
    TRegIniFile file(kRoot);
    file.WriteInteger(kMoneySection, kMoney, 900);
    file.WriteInteger(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), 5);
    EXPECT_EQ(FailureOf([&] { file.UpdateFile(); }), Message(kMsgWriteFailed, "Money"));
    QFile blocker(store.Path() + QStringLiteral("/BJ"));
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), "not a folder\n");
}

TEST(RegIniFile, AFailedSaveLeavesTheOldFileAsItWasAndIsNotWrittenLater) {
    // Whole files and damaged ones: the damaged file's own read error must not hide the
    // failed save.
    const QByteArray records[] = {
        QByteArray("[BJ]\nMoney\\Money=800\nWin\\Win=3\n"),
        QByteArray("[BJ]\nMoney\\Money=800\ngarbage line\nWin\\Win=3\n"),
        QByteArray("[BJ\nMoney\\Money=800\nWin\\Win=3\n"),
    };
    for (const QByteArray& bytes : records) {
        StoreFolder store;
        store.WriteRecordFile(bytes);
        {
            FileSizeLimit full(16);
            TRegIniFile file(kRoot);
            file.ReadString(kMoneySection, kMoney, {});
            file.WriteInteger(kMoneySection, kMoney, 900);
            file.WriteInteger(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), 5);
            EXPECT_EQ(FailureOf([&] { file.UpdateFile(); }), Message(kMsgWriteFailed, "Money"))
                << bytes.toStdString();
        }
        EXPECT_EQ(store.RecordBytes(), bytes);
        // Once the store takes writes again, the next reader and writer see the old record.
        {
            TRegIniFile file(kRoot);
            EXPECT_EQ(file.ReadString(kMoneySection, kMoney, {}), "800");
        }
        {
            TRegIniFile file(kRoot);
            file.WriteString(QStringLiteral("BJ\\Time"), QStringLiteral("Time"),
                             QStringLiteral("t"));
            file.UpdateFile();
        }
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), "800");
        EXPECT_EQ(store.Value("BJ\\Win", "Win"), "3");
        EXPECT_EQ(store.Value("BJ\\Time", "Time"), "t");
    }
}

// People keep their configuration as links into a folder of their own: the save replaces the
// file the link leads to, and the link stays.
TEST(RegIniFile, ASaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
    StoreFolder store;
    QTemporaryDir dotfiles;
    const QString target = dotfiles.filePath(QStringLiteral("record.ini"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[BJ]\nMoney\\Money=800\n");
    }
    QDir().mkpath(store.Path() + QStringLiteral("/BJ"));
    ASSERT_TRUE(QFile::link(target, store.RecordFile()));
    {
        TRegIniFile file(kRoot);
        EXPECT_EQ(file.ReadString(kMoneySection, kMoney, {}), "800");
        file.WriteInteger(kMoneySection, kMoney, 900);
        file.UpdateFile();
    }
    EXPECT_TRUE(QFileInfo(store.RecordFile()).isSymLink()) << "the link was replaced";
    EXPECT_EQ(QSettings(target, QSettings::IniFormat).value("BJ/Money/Money").toString(), "900");
}

// A link to a device in the record's place: the save fails and the device stays a device.
TEST(RegIniFile, ASaveNeverReplacesADevice) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a device node";
    StoreFolder store;
    QTemporaryDir devices;
    const QString device = devices.filePath(QStringLiteral("null"));
    ASSERT_EQ(mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    QDir().mkpath(store.Path() + QStringLiteral("/BJ"));
    ASSERT_TRUE(QFile::link(device, store.RecordFile()));
    {
        TRegIniFile file(kRoot);
        EXPECT_EQ(file.ReadString(kMoneySection, kMoney, QStringLiteral("none")), "none");
        file.WriteInteger(kMoneySection, kMoney, 900);
        EXPECT_EQ(FailureOf([&] { file.UpdateFile(); }), Message(kMsgWriteFailed, "Money"));
    }
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(device).constData(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device was replaced by a file";
    EXPECT_TRUE(QFileInfo(store.RecordFile()).isSymLink());
}

// A save leaves nothing beside the record, not even what a save cut short left, and keeps the
// permissions the player gave the file.
TEST(RegIniFile, ASaveReplacesTheFileWholeWithItsPermissionsAndNothingBesideIt) {
    StoreFolder store;
    store.WriteRecord("800", "1", "2", "t");
    const QString folder = store.Path() + QStringLiteral("/BJ");
    {
        QFile leftover(store.RecordFile() + QStringLiteral(".saving"));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("[BJ]\nMoney\\Money=1\n");
    }
    ASSERT_EQ(chmod(QFile::encodeName(store.RecordFile()).constData(), 0600), 0);
    {
        TRegIniFile file(kRoot);
        file.WriteInteger(kMoneySection, kMoney, 900);
        file.UpdateFile();
    }
    EXPECT_EQ(store.Value("BJ\\Money", "Money"), "900");
    EXPECT_EQ(store.Value("BJ\\Win", "Win"), "1") << "the other values are kept";
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(store.RecordFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("record.ini")});
}

// A section or key with stray slashes (at an end, or doubled) names the value a save writes
// back without them: the value reads the same before and after a save of another one.
TEST(RegIniFile, StraySlashesInAKeyNameReadTheSameValueBeforeAndAfterASave) {
    // clang-format off
    const char* files[] = {
        "[/BJ]\nMoney\\Money=800\n",
        "[BJ/]\nMoney\\Money=800\n",
        "[BJ]\nMoney\\\\Money=800\n",
        "[BJ]\n/Money/Money/=800\n",
        "[General]\n/BJ/Money/Money=800\n",
    };
    // clang-format on
    for (const char* bytes : files) {
        SCOPED_TRACE(bytes);
        StoreFolder store;
        store.WriteRecordFile(bytes);
        EXPECT_EQ(TRegIniFile(kRoot).ReadString(kMoneySection, kMoney, "absent"), "800");
        {
            TRegIniFile file(kRoot);
            file.WriteInteger(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), 4);
            file.UpdateFile();
        }
        TRegIniFile file(kRoot);
        EXPECT_EQ(file.ReadString(kMoneySection, kMoney, "absent"), "800");
        EXPECT_EQ(file.ReadString(QStringLiteral("BJ\\Win"), QStringLiteral("Win"), "absent"), "4");
    }
}

// What the settings file holds apart from the record (values of the player's own, typed
// values, other sections) stays through a save.
TEST(RegIniFile, ASaveKeepsEverythingElseInTheFile) {
    StoreFolder store;
    store.WriteRecordFile("[General]\ntop=1\n\n[BJ]\nMoney\\Money=800\n"
                          "Note\\Text=\"hello, world\"\nMoney\\Raw=@ByteArray(ab)\n"
                          "\n[Other%20Game]\nscore=3\n");
    {
        TRegIniFile file(kRoot);
        file.WriteInteger(kMoneySection, kMoney, 900);
        file.UpdateFile();
    }
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath(QStringLiteral("copy.ini"));
    ASSERT_TRUE(QFile::copy(store.RecordFile(), copy));
    QSettings check(copy, QSettings::IniFormat);
    EXPECT_EQ(check.value("top").toString(), "1");
    EXPECT_EQ(check.value("BJ/Money/Money").toString(), "900");
    EXPECT_EQ(check.value("BJ/Note/Text").toString(), "hello, world");
    EXPECT_EQ(check.value("BJ/Money/Raw").toByteArray(), "ab");
    EXPECT_EQ(check.value("Other Game/score").toString(), "3");
    EXPECT_EQ(check.status(), QSettings::NoError);
}

// Anything that is not a regular file in the record's place (a pipe with no writer would
// block a plain read for good) reads as an empty store and is never replaced.
TEST(RegIniFile, APipeInTheRecordsPlaceNeitherBlocksNorIsReplaced) {
    StoreFolder store;
    QDir().mkpath(store.Path() + QStringLiteral("/BJ"));
    ASSERT_EQ(mkfifo(QFile::encodeName(store.RecordFile()).constData(), 0600), 0);
    TRegIniFile file(kRoot);
    EXPECT_EQ(file.ReadString(kMoneySection, kMoney, QStringLiteral("none")), "none");
    file.WriteInteger(kMoneySection, kMoney, 900);
    EXPECT_EQ(FailureOf([&] { file.UpdateFile(); }), Message(kMsgWriteFailed, "Money"));
    struct stat info {};
    ASSERT_EQ(lstat(QFile::encodeName(store.RecordFile()).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Where the record's folder comes from: XDG_CONFIG_HOME when it names a folder Qt can reach
// by its name, else HOME's .config; with neither set, the home the user database names
// (Qt would take the root folder). The variables are set for the case and put back after.
namespace {

void Put(const char* name, const std::optional<QByteArray>& value) {
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

QByteArray UserDatabaseHome() {
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? QByteArray(entry->pw_dir) : QByteArray();
}

} // namespace

TEST(ConfigHome, IsTheFolderNamedWhenQtCanReachItElseTheHomesConfigFolder) {
    const QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray home = base + "/home";
    struct Case {
        const char* name;
        std::optional<QByteArray> configHome, home;
        QByteArray folder; // where the record goes: <folder>/BJ/record.ini
    };
    const QByteArray userHome = UserDatabaseHome();
    // clang-format off
    const Case cases[] = {
        {"an absolute folder",          base + "/conf",              home,         base + "/conf"},
        {"an absolute folder in UTF-8", base + "/conf-caf\xc3\xa9",  home,         base + "/conf-caf\xc3\xa9"},
        {"a name that is not UTF-8",    base + "/conf-caf\xe9",      home,         home + "/.config"},
        {"half a character",            base + "/conf-\xe3\x81",     home,         home + "/.config"},
        {"a relative folder",           QByteArray("relative/conf"), home,         home + "/.config"},
        {"empty",                       QByteArray(),                home,         home + "/.config"},
        {"no XDG_CONFIG_HOME",          std::nullopt,                home,         home + "/.config"},
        {"neither it nor HOME",         std::nullopt,                std::nullopt, userHome + "/.config"},
        {"neither, HOME empty",         std::nullopt,                QByteArray(), userHome + "/.config"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedEnvironment saved{"XDG_CONFIG_HOME", "HOME"};
        Put("XDG_CONFIG_HOME", c.configHome);
        Put("HOME", c.home);
        SettleConfigHome();
        EXPECT_EQ(QFile::encodeName(TRegIniFile(kRoot).FileName()), c.folder + "/BJ/record.ini");
    }
}
