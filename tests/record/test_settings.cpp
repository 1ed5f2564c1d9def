// The settings' store beside the record, on a real folder: what it reads, what it writes, and
// that neither a damaged settings file nor a save of the settings touches the record.

#include "record/settings.h"
#include "tests/record/reginitesting.h"
#include "tests/support/storefolder/storefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace reginitesting;

namespace {

// Checks ReadSettings and WriteSettings partly against bytes the tests write and read on their
// own, so that a mistake shared by reader and writer cannot cancel out. Neither call takes a path:
// the StoreFolder a test makes first decides where they work, so it has to exist before them.
// Damage comes back as a flag beside usable settings, while a refused save throws. Where kRecord
// is put beside the settings, it is compared byte for byte afterwards.
const QByteArray kRecord = "[BJ]\nMoney\\Money=900\nWin\\Win=4\nLose\\Lose=2\n";

QString SettingsFile(const StoreFolder& store) {
    return QDir(store.Path()).filePath(QStringLiteral("BJ/settings.ini"));
}

// A failed ASSERT ends only this helper, not the test that called it. The QFile closes on return,
// so the bytes are in place before the settings are read.
void WriteSettingsFile(const StoreFolder& store, const QByteArray& bytes) {
    QDir(store.Path()).mkpath(QStringLiteral("BJ"));
    QFile file(SettingsFile(store));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty array as an empty one. The caller compares
// with non-empty text, so a missing file still fails there.
QByteArray SettingsBytes(const StoreFolder& store) {
    QFile file(SettingsFile(store));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Settings, AbsentStoreGivesTheDefaultsSilentlyAndCreatesNothing) {
    StoreFolder store;
    const SettingsRead read = ReadSettings();
    EXPECT_FALSE(read.damaged);
    EXPECT_TRUE(read.settings.sound);
    EXPECT_EQ(read.settings.language, LanguageChoice::Automatic);
    EXPECT_FALSE(QFileInfo::exists(QDir(store.Path()).filePath(QStringLiteral("BJ"))));
}

TEST(Settings, WrittenBesideTheRecordAndReadBackWithoutTouchingIt) {
    StoreFolder store;
    store.WriteRecordFile(kRecord);
    EXPECT_EQ(SettingsLocation(), SettingsFile(store));
    // Six saves go to one folder, so those after the first must replace older values. The last
    // pair is sound on with Automatic, which is why the bytes checked below hold Sound=on and
    // Language=auto.
    for (const bool sound : {false, true}) {
        for (const LanguageChoice language :
             {LanguageChoice::Japanese, LanguageChoice::English, LanguageChoice::Automatic}) {
            WriteSettings({sound, language});
            const SettingsRead read = ReadSettings();
            EXPECT_FALSE(read.damaged);
            EXPECT_EQ(read.settings, (GameSettings{sound, language}));
        }
    }
    EXPECT_EQ(SettingsBytes(store), "[Settings]\nSound=on\nLanguage=auto\n");
    EXPECT_EQ(store.RecordBytes(), kRecord);
    EXPECT_FALSE(QFileInfo::exists(SettingsFile(store) + QStringLiteral(".saving")));
}

TEST(Settings, DamagedOrForeignStoreGivesTheDefaultsForWhatItLacksAndSaysSo) {
    struct Case {
        const char* what;
        QByteArray bytes;
        GameSettings expected;
    };
    // An empty expected value means the defaults. Bad bytes cost the whole file: Sound=off is lost
    // in the text that is not UTF-8. One unknown value costs only itself: Sound=loud falls back to
    // on, but English is kept. The junk is given a length because it starts with a zero byte,
    // where a plain C string would end.
    const Case cases[] = {
        {"binary junk", QByteArray("\x00\x01\xff\xfe\x80junk", 10), {}},
        {"text that is not UTF-8", "[Settings]\nSound=off\nLanguage=en\xff\n", {}},
        {"another program's file", "[General]\ngeometry=10,10\n", {}},
        {"an empty file", "", {}},
        {"a sound of no known kind",
         "[Settings]\nSound=loud\nLanguage=en\n",
         {true, LanguageChoice::English}},
        {"a language of no known kind",
         "[Settings]\nSound=off\nLanguage=de\n",
         {false, LanguageChoice::Automatic}},
        {"a value of another type", "[Settings]\nSound=@Variant(\\0\\0\\0\\x1\\0)\n", {}},
        {"the record's file copied in", kRecord, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFolder store;
        store.WriteRecordFile(kRecord);
        WriteSettingsFile(store, c.bytes);
        const SettingsRead read = ReadSettings();
        EXPECT_TRUE(read.damaged);
        EXPECT_EQ(read.settings, c.expected);
        // A save after it gives a whole settings file again; the record stays as it was.
        WriteSettings(read.settings);
        EXPECT_FALSE(ReadSettings().damaged);
        EXPECT_EQ(store.RecordBytes(), kRecord);
    }
}

TEST(Settings, OnlyOneValueIsNotDamage) {
    StoreFolder store;
    WriteSettingsFile(store, "[Settings]\nSound=off\n");
    const SettingsRead read = ReadSettings();
    // A missing key takes its default quietly, whereas a key with an unknown value counts as
    // damage.
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.settings, (GameSettings{false, LanguageChoice::Automatic}));
}

TEST(Settings, SomethingElseInTheFilesPlaceIsDamageAndIsNeverReplaced) {
    StoreFolder store;
    store.WriteRecordFile(kRecord);
    // mkpath makes a folder named settings.ini, which can neither be read as settings nor be
    // overwritten as a file.
    ASSERT_TRUE(QDir(store.Path()).mkpath(QStringLiteral("BJ/settings.ini")));
    EXPECT_TRUE(ReadSettings().damaged);
    // The message must name the path between the Unicode isolate marks U+2068 and U+2069, which
    // keep its text direction apart from the sentence around it.
    EXPECT_EQ(FailureOf([] { WriteSettings({}); }),
              Message(kMsgSettingsWriteFailed,
                      ("\u2068" + SettingsFile(store).toStdString() + "\u2069").c_str()));
    EXPECT_TRUE(QFileInfo(SettingsFile(store)).isDir());
    EXPECT_EQ(store.RecordBytes(), kRecord);
}

TEST(Settings, RefusedSaveThrowsAndLeavesNothing) {
    StoreFolder store;
    store.BlockFolder();
    EXPECT_NE(FailureOf([] { WriteSettings({false, LanguageChoice::English}); }), "");
    // A half-written settings file left by the refused save would show up here as damage.
    EXPECT_FALSE(ReadSettings().damaged);
}
