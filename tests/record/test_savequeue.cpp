// Copies of the game closing at once save one after another, each under the save lock. A
// copy waits for the saves ahead of it as long as they move on, however long the queue, and
// gives up only on a holder that shows nothing new (a stalled disk, a stopped copy). The
// other copies are threads of this process holding the real lock file, on the real clock.

#include "record/bestrecord.h"
#include "record/regini.h"
#include "rtl/rtl.h"
#include "tests/support/storefolder/storefolder.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using rtl::Exception;
using rtl::Format;

namespace {

// The record's lock and the new file a save writes beside the record.
QString LockOf(const StoreFolder& store) {
    return store.RecordFile() + QStringLiteral(".save.lock");
}

QString NewFileOf(const StoreFolder& store) {
    return store.RecordFile() + QStringLiteral(".saving");
}

// Runs the work in a thread of its own, started at once and joined at the end.
class Beside {
public:
    explicit Beside(std::function<void()> work) : thread_(QThread::create(std::move(work))) {
        thread_->start();
    }
    ~Beside() { thread_->wait(); }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

private:
    std::unique_ptr<QThread> thread_;
};

std::string SaveFailure(int money) {
    try {
        SaveRecordOnClose(money, 1, 2, mrNone);
    } catch (const Exception& failure) {
        return failure.what();
    }
    return {};
}

// How the saves ahead move on, for 4 s in all: twice the longest wait for a holder that
// shows nothing new, so a copy that gives up after that wait in all fails here.
struct Queue {
    const char* name;
    int holders; // copies that take the lock one after another
    int steps;   // how often each holder's save shows something new while it holds it
    int stepMs;  // how long each step takes
    bool writes; // whether each step writes to the new file beside the record
    bool saves;  // whether the waiting save goes through
};

void PrintTo(const Queue& c, std::ostream* os) {
    *os << c.name;
}

class SaveQueue : public testing::TestWithParam<Queue> {};

TEST_P(SaveQueue, IsWaitedForWhileItMovesOn) {
    const Queue& c = GetParam();
    StoreFolder store;
    store.WriteRecord("800", "5", "6", "t");
    std::atomic<bool> taken{false};
    QElapsedTimer held;
    const Beside others([&] {
        for (int holder = 0; holder < c.holders; ++holder) {
            QLockFile lock(LockOf(store));
            while (!lock.tryLock(0))
                QThread::msleep(1);
            if (holder == 0) {
                held.start();
                taken = true;
            }
            for (int step = 0; step < c.steps; ++step) {
                QThread::msleep(c.stepMs);
                if (c.writes) {
                    QFile saving(NewFileOf(store));
                    saving.open(QIODevice::Append);
                    saving.write("x");
                }
            }
            QFile::remove(NewFileOf(store));
        }
    });
    while (!taken)
        QThread::msleep(1);
    const std::string failure = SaveFailure(900);
    const qint64 waited = held.elapsed();
    if (c.saves) {
        EXPECT_EQ(failure, "") << "gave up after " << waited << " ms";
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), "900");
    } else {
        EXPECT_EQ(failure, Format(kMsgWriteFailed, "Money"));
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), "800");
        EXPECT_LT(waited, 4'000) << "waited for a holder that showed nothing new";
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveQueue,
                         testing::Values(
                             // Many quick saves: each new holder makes the lock anew.
                             Queue{"ManyCopiesOneAfterAnother", 20, 1, 200, false, true},
                             // One long save that keeps writing its new file.
                             Queue{"OneSlowSaveThatAdvances", 1, 16, 250, true, true},
                             // A holder that shows nothing for twice the wait.
                             Queue{"AHolderThatStalls", 1, 1, 4'000, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
