// A close asked for while a card's sound is waited for: a long hit.wav on a real audio server
// (a private PulseAudio, see pulseserver.h) must not hold the end of the program. A signal or
// a close event during the wait ends it at once, the table closes and saves by its rules, and
// the later cards do not wait. The wait takes the program's events, yet the user's input
// meanwhile runs no handler inside the one that waits (it is taken after), and the news for
// a screen reader is told when the step is done, as before.

#include "app/sessionend.h"
#include "tests/support/pulseserver/pulseserver.h"
#include "tests/support/pulseserver/soundtesting.h"
#include "tests/support/storefolder/storefolder.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <thread>
#include <vector>

using namespace wavebuilder;

namespace {

// How far into the wait the close is asked for, and the bound it must be done in: the wait of
// a sound of two minutes, not cut short, overruns it by far.
constexpr auto kAskAfter = std::chrono::milliseconds(300);
constexpr double kBoundMs = 3000;

class CloseDuringSound : public TableTest {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<PulseServer>();
        server_->UseForThisProcess();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
        Form1 = form.get();
    }
    void TearDown() override {
        Form1 = nullptr;
        TableTest::TearDown();
        ResumeSoundWaits();
    }

    // A card sound of the given length: 8-bit mono at 8000 Hz, a 1000 Hz tone.
    void WriteHitSound(int ms) const {
        Format f;
        f.rate = 8000;
        f.bits = 8;
        Bytes samples;
        const long frames = long(f.rate) * ms / 1000;
        for (long i = 0; i < frames; ++i)
            samples.push_back(std::uint8_t(i % 8 < 4 ? 192 : 64));
        WriteBytes(assets.File("hit.wav"),
                   Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", samples)}));
    }

    // Runs step on this thread while another thread does meanwhile, kAskAfter into it;
    // returns how long step took.
    static double WhileStepRuns(const std::function<void()>& step,
                                const std::function<void()>& meanwhile) {
        std::thread other([&] {
            std::this_thread::sleep_for(kAskAfter);
            meanwhile();
        });
        const double took = ElapsedMs(step);
        other.join();
        return took;
    }

    static std::unique_ptr<PulseServer> server_;
};

std::unique_ptr<PulseServer> CloseDuringSound::server_;

struct CloseRequest {
    const char* name;
    // Asks for the close from a thread of its own, as the outside world does.
    std::function<void(TForm1&)> ask;
};

void Signal(int number) {
    kill(getpid(), number);
}

const CloseRequest kRequests[] = {
    {"SIGTERM", [](TForm1&) { Signal(SIGTERM); }},
    {"SIGHUP", [](TForm1&) { Signal(SIGHUP); }},
    {"SIGINT", [](TForm1&) { Signal(SIGINT); }},
    // A close event for the table's window, as a Wayland compositor sends it. (On X11 Qt
    // counts the window manager's close as the user's input: it waits for the sound.)
    {"the window's close",
     [](TForm1& table) { QCoreApplication::postEvent(table.windowHandle(), new QCloseEvent); }},
};

TEST_F(CloseDuringSound, TheCloseIsDoneWithinThreeSecondsWhileATwoMinuteSoundPlays) {
    WriteHitSound(120'000);
    for (const CloseRequest& request : kRequests) {
        SCOPED_TRACE(request.name);
        StoreFolder store;
        const SessionEnd sessionEnd;
        bool closed = false;
        QObject::connect(form.get(), &TForm1::closed, [&] { closed = true; });
        PlaceBet("100");
        ASSERT_EQ(Visible(), "Label8");

        // The dealer's first card falls due: it shows, and its sound is waited for.
        const double took = WhileStepRuns([&] { clock.Advance(form->Timer1->Interval()); },
                                          [&] { request.ask(*form); });
        std::cout << request.name << " during the first card's sound: the step took " << took
                  << " ms\n";
        EXPECT_GE(took, double(kAskAfter.count()) - 20) << "the card did not wait for its sound";
        EXPECT_LT(took, kBoundMs) << "the wait was not cut short";
        EXPECT_TRUE(closed) << "the table did not close";
        EXPECT_TRUE(store.RecordExists()) << "the close did not save";
        EXPECT_EQ(PictureIn(1), CardPicture(1)) << "the step did not finish";

        // The rest of the deal, if its timers still run before the program ends, waits for
        // no sound.
        const double rest = ElapsedMs([&] { clock.RunUntilIdle(); });
        EXPECT_LT(rest, kBoundMs) << "a later card waited for its sound";

        // The next case on a fresh table.
        form.reset();
        ResumeSoundWaits();
        GameState = TGameState{};
        OpenTable();
        Form1 = form.get();
    }
}

// What is clicked while a card's sound plays runs no handler inside the one that waits: a
// second HIT clicked during the first's sound draws no card meanwhile. The click waits in
// the window system's queue, as it did while the thread slept through the sound, and is
// taken once the step is done.
TEST_F(CloseDuringSound, AClickDuringTheSoundIsTakenAfterTheStep) {
    WriteHitSound(1000);
    DealHand({10, 7}, {2, 3});
    ASSERT_TRUE(form->Button2->isVisible());
    TButton* hit = form->Button2;
    QWindow* window = form->windowHandle();
    const QPointF at = hit->mapTo(form.get(), QRectF(hit->rect()).center());
    const auto send = [&](Qt::MouseButtons buttons, QEvent::Type type) {
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, window->mapToGlobal(at), buttons, Qt::LeftButton, type);
    };
    int cardsDuringTheWait = -1;
    WhileStepRuns(
        [&] {
            Click(hit);
            cardsDuringTheWait = GameState.CardPos;
        },
        [&] {
            send(Qt::LeftButton, QEvent::MouseButtonPress);
            send(Qt::NoButton, QEvent::MouseButtonRelease);
        });
    EXPECT_EQ(cardsDuringTheWait, 10) << "the click during the sound drew a card meanwhile";
    QCoreApplication::processEvents();
    EXPECT_EQ(GameState.CardPos, 11) << "the click during the sound was lost";
}

// The wait takes the program's events, but the news of a step is still told once the step
// is done, all of it at once: not the card while its sound plays and the totals after it.
TEST_F(CloseDuringSound, TheNewsOfAStepIsToldOnceItIsDone) {
    WriteHitSound(500);
    struct NewsShown : QObject {
        std::vector<QString> told;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show)
                told.push_back(static_cast<QWidget*>(watched)->accessibleName());
            return false;
        }
    } news;
    PlaceBet("100");
    QCoreApplication::processEvents(); // the news of the BET
    form->News1->installEventFilter(&news);
    for (TTimer* timer : {form->Timer1.get(), form->Timer2.get(), form->Timer3.get()}) {
        clock.Advance(timer->Due() - clock.Now());
        EXPECT_TRUE(news.told.empty())
            << "told during the card's sound: " << news.told.front().toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(news.told.size(), 1u) << "the card's news was not told after its step";
        news.told.clear();
    }
    form->News1->removeEventFilter(&news);
}

} // namespace
