// What the settings object is refused by the permissions of an ordinary user: run by root
// too, as an ordinary user of a user namespace (tests/support/unprivileged).

#include "record/regini.h"
#include "tests/record/reginitesting.h"
#include "tests/support/storefolder/storefolder.h"
#include "tests/support/unprivileged/unprivileged.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace reginitesting;

TEST(RegIniFile, AnUnreadableFileRefusesTheRead) {
    if (const std::string why = unprivileged::WhyPrivileged(); !why.empty())
        GTEST_SKIP() << why << ": root reads any file";
    StoreFolder store;
    store.WriteRecord("800", "1", "2", "t");
    ASSERT_TRUE(QFile::setPermissions(store.RecordFile(), QFileDevice::WriteOwner));
    TRegIniFile file(kRoot);
    EXPECT_EQ(FailureOf([&] { file.ReadString(kMoneySection, kMoney, {}); }),
              Message(kMsgReadFailed, "Money"));
}

TEST(RegIniFile, AReadOnlyFolderRefusesTheSaveAndKeepsTheRecord) {
    if (const std::string why = unprivileged::WhyPrivileged(); !why.empty())
        GTEST_SKIP() << why << ": root writes into any folder";
    StoreFolder store;
    store.WriteRecord("800", "1", "2", "t");
    const QByteArray before = store.RecordBytes();
    const QString folder = store.Path() + QStringLiteral("/BJ");
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        TRegIniFile file(kRoot);
        file.WriteInteger(kMoneySection, kMoney, 900);
        EXPECT_EQ(FailureOf([&] { file.UpdateFile(); }), Message(kMsgWriteFailed, "Money"));
    }
    EXPECT_EQ(store.RecordBytes(), before);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
