// A save puts the new record on disk before it takes the old one's place, and the folder
// after: the new file (record.ini.saving) is written and synced, renamed over the record,
// then the folder holding it is synced, so that a power cut at any moment leaves the old
// record or the new one. Seen in the calls the save makes (filecalls.h) on the real store.

#include "record/bestrecord.h"
#include "rtl/modalresult.h"
#include "tests/record/filecalls.h"
#include "tests/support/storefolder/storefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Std(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// The calls that name the file or its folder, described; calls on other files (the save's
// lock) are left out.
std::vector<std::string> CallsOn(const std::vector<FileCall>& calls, const QString& file) {
    const std::string folder = Std(QFileInfo(file).dir().canonicalPath());
    const std::string name = folder + '/' + Std(QFileInfo(file).fileName());
    std::vector<std::string> found;
    for (const FileCall& call : calls) {
        const bool ours = call.path == folder || call.path == name ||
                          call.path == name + ".saving" || call.to == name;
        if (ours)
            found.push_back(Describe(call));
    }
    return found;
}

std::vector<std::string> DurableSave(const QString& file) {
    const std::string folder = Std(QFileInfo(file).dir().canonicalPath());
    const std::string name = folder + '/' + Std(QFileInfo(file).fileName());
    const long long size = QFileInfo(file).size();
    return {
        "sync " + name + ".saving (" + std::to_string(size) + " bytes)",
        "rename " + name + ".saving -> " + name,
        "sync " + folder,
    };
}

TEST(DurableSave, SyncsTheNewFileThenRenamesItThenSyncsTheFolder) {
    enum class Before { NoRecord, ARecord, ALinkToARecordElsewhere };
    struct Case {
        const char* name;
        Before before;
    };
    const Case cases[] = {
        {"the first save", Before::NoRecord},
        {"a save over a record", Before::ARecord},
        {"a save through a link", Before::ALinkToARecordElsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder store;
        // The file that the save replaces.
        QString replaced = store.RecordFile();
        if (c.before == Before::ARecord)
            store.WriteRecord("100", "1", "1", "2024/01/02 3:04:05");
        if (c.before == Before::ALinkToARecordElsewhere) {
            ASSERT_TRUE(QDir(store.Path()).mkpath("elsewhere/BJ"));
            ASSERT_TRUE(QDir(store.Path()).mkpath("BJ"));
            replaced = store.Path() + "/elsewhere/BJ/kept.ini";
            QFile kept(replaced);
            ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
            kept.write("[BJ%5CMoney]\nMoney=100\n");
            kept.close();
            ASSERT_TRUE(QFile::link(replaced, store.RecordFile()));
        }

        std::vector<FileCall> calls;
        {
            FileCalls noted;
            SaveRecordOnClose(800, 3, 4, mrNone);
            calls = noted.Calls();
        }
        ASSERT_EQ(store.Value("BJ\\Money", "Money"), "800");
        EXPECT_EQ(QFileInfo(store.RecordFile()).isSymLink(),
                  c.before == Before::ALinkToARecordElsewhere)
            << "the link stays";

        std::string all;
        for (const FileCall& call : calls)
            all += "\n  " + Describe(call);
        EXPECT_EQ(CallsOn(calls, replaced), DurableSave(replaced)) << "every call:" << all;
    }
}

} // namespace
