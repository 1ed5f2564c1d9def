// Wave sounds through the PulseAudio client library (served by PulseAudio or by PipeWire's
// PulseAudio server). One background thread runs the client's main loop; PlayWave hands it
// the sound and, for a synchronous play, waits (soundwait.h) until the server reports the
// sound played out, or gives up after the sound's length plus a second; the program's end
// cuts the wait short and stops the sound. A server that made a synchronous play give up is
// not waited for again until a new connection to it is ready: the game then goes on
// silently instead of stalling at each card. Without a server, or with a file that is not a
// playable wave, nothing plays.
//
// The client library is not linked: it is opened on the first play, so that the program
// starts without it and the dozen libraries it pulls in (the sound file codecs among them),
// and a machine without it is simply silent. Only its headers are used, for the types.

#include "platform/files.h"
#include "platform/sound.h"
#include "platform/soundwait.h"
#include "platform/wavefile.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <pulse/pulseaudio.h>

namespace {

using Clock = std::chrono::steady_clock;

// The output latency asked of the server: low enough that a card follows its sound closely,
// high enough not to break up on a busy desktop.
constexpr pa_usec_t kTargetLatencyUs = 40'000;
// How much longer than the sound itself a synchronous play waits for a silent server.
constexpr std::chrono::milliseconds kSyncMargin{1000};

// The client library's functions this player calls, opened on the first play.
#define BJ_PULSE_FUNCTIONS(X)                                                                      \
    X(context_connect)                                                                             \
    X(context_disconnect)                                                                          \
    X(context_get_state)                                                                           \
    X(context_new_with_proplist)                                                                   \
    X(context_set_state_callback)                                                                  \
    X(context_unref)                                                                               \
    X(operation_cancel)                                                                            \
    X(operation_unref)                                                                             \
    X(proplist_free)                                                                               \
    X(proplist_new)                                                                                \
    X(proplist_sets)                                                                               \
    X(sample_spec_valid)                                                                           \
    X(stream_connect_playback)                                                                     \
    X(stream_disconnect)                                                                           \
    X(stream_drain)                                                                                \
    X(stream_get_buffer_attr)                                                                      \
    X(stream_get_state)                                                                            \
    X(stream_new)                                                                                  \
    X(stream_set_state_callback)                                                                   \
    X(stream_set_write_callback)                                                                   \
    X(stream_unref)                                                                                \
    X(stream_writable_size)                                                                        \
    X(stream_write)                                                                                \
    X(threaded_mainloop_free)                                                                      \
    X(threaded_mainloop_get_api)                                                                   \
    X(threaded_mainloop_lock)                                                                      \
    X(threaded_mainloop_new)                                                                       \
    X(threaded_mainloop_set_name)                                                                  \
    X(threaded_mainloop_start)                                                                     \
    X(threaded_mainloop_stop)                                                                      \
    X(threaded_mainloop_unlock)                                                                    \
    X(usec_to_bytes)

struct PulseApi {
// The argument names the member being declared, so it cannot stand in parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define BJ_PULSE_POINTER(name) decltype(&::pa_##name) name = nullptr;
    BJ_PULSE_FUNCTIONS(BJ_PULSE_POINTER)
#undef BJ_PULSE_POINTER
};

// Filled once, before the client's thread starts (under the player's start lock), and never
// changed after: the client's callbacks read it without a lock.
PulseApi pa;

// Opens the client library and looks up every function; false (and no sound) if the
// library or any of its functions is missing. The library is never closed: its thread and
// its memory stay with it until the program ends.
bool LoadPulse() {
    void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    PulseApi api;
    bool complete = true;
#define BJ_PULSE_LOOKUP(name)                                                                      \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, "pa_" #name));                  \
    complete = complete && api.name != nullptr;
    BJ_PULSE_FUNCTIONS(BJ_PULSE_LOOKUP)
#undef BJ_PULSE_LOOKUP
    if (!complete)
        return false;
    pa = api;
    return true;
}

pa_sample_format_t PulseFormat(WaveSampleFormat f) {
    switch (f) {
    case WaveSampleFormat::U8:
        return PA_SAMPLE_U8;
    case WaveSampleFormat::S16LE:
        return PA_SAMPLE_S16LE;
    case WaveSampleFormat::S24LE:
        return PA_SAMPLE_S24LE;
    case WaveSampleFormat::S32LE:
        return PA_SAMPLE_S32LE;
    case WaveSampleFormat::Float32LE:
        return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

// One sound on its way to the server. The caller of a synchronous play waits on done.
struct Playback {
    WaveSound sound;
    std::string name;
    pa_stream* stream = nullptr;
    pa_operation* drain = nullptr;
    std::size_t written = 0;
    // A sound still waiting for the server's connection after this is not worth playing.
    Clock::time_point startBy;

    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;

    void Finish() {
        std::lock_guard lock(mutex);
        done = true;
        cv.notify_all();
    }
};

class PulsePlayer {
public:
    ~PulsePlayer();
    void Play(WaveSound sound, const std::string& name, SoundMode mode);
    // Stops whatever plays (a call with a file that cannot be played is still a new sound).
    void Stop();

private:
    bool StartLoop();
    // The following run with the main loop locked (on the caller's thread, or in callbacks).
    void StopLocked();
    void DropContextLocked();
    bool EnsureContextLocked();
    void StartStreamLocked(Playback& p);
    static void ReleaseStream(Playback& p);
    static void WriteMore(Playback& p, std::size_t requested);

    // userdata is the player for the context's callback, the Playback for a stream's.
    static void OnContextState(pa_context* c, void* userdata);
    static void OnStreamState(pa_stream* s, void* userdata);
    static void OnAbandonedStreamState(pa_stream* s, void*);
    static void OnStreamWrite(pa_stream* s, std::size_t requested, void* userdata);
    static void OnDrained(pa_stream* s, int success, void* userdata);

    std::mutex startMutex_;
    pa_threaded_mainloop* loop_ = nullptr;
    bool loopFailed_ = false;
    pa_context* context_ = nullptr;
    std::shared_ptr<Playback> current_;
    // A synchronous play ran out of time without a word from the server: until it answers
    // again, synchronous plays do not wait for it.
    bool stalled_ = false;
};

PulsePlayer::~PulsePlayer() {
    if (!loop_)
        return;
    pa.threaded_mainloop_lock(loop_);
    StopLocked();
    DropContextLocked();
    pa.threaded_mainloop_unlock(loop_);
    pa.threaded_mainloop_stop(loop_);
    pa.threaded_mainloop_free(loop_);
}

bool PulsePlayer::StartLoop() {
    std::lock_guard lock(startMutex_);
    if (loop_ || loopFailed_)
        return loop_ != nullptr;
    if (!LoadPulse()) {
        loopFailed_ = true;
        return false;
    }
    pa_threaded_mainloop* loop = pa.threaded_mainloop_new();
    if (loop)
        pa.threaded_mainloop_set_name(loop, "sound");
    if (!loop || pa.threaded_mainloop_start(loop) < 0) {
        if (loop)
            pa.threaded_mainloop_free(loop);
        loopFailed_ = true;
        return false;
    }
    loop_ = loop;
    return true;
}

void PulsePlayer::ReleaseStream(Playback& p) {
    if (p.drain) {
        pa.operation_cancel(p.drain);
        pa.operation_unref(p.drain);
        p.drain = nullptr;
    }
    pa_stream* s = p.stream;
    if (!s)
        return;
    p.stream = nullptr;
    pa.stream_set_write_callback(s, nullptr, nullptr);
    if (pa.stream_get_state(s) == PA_STREAM_CREATING) {
        // The server has not taken the stream yet, and it cannot be withdrawn before: it is
        // disconnected as soon as it is ready, and let go when it has ended.
        pa.stream_set_state_callback(s, &PulsePlayer::OnAbandonedStreamState, nullptr);
        return;
    }
    pa.stream_set_state_callback(s, nullptr, nullptr);
    pa.stream_disconnect(s);
    pa.stream_unref(s);
}

void PulsePlayer::OnAbandonedStreamState(pa_stream* s, void*) {
    switch (pa.stream_get_state(s)) {
    case PA_STREAM_READY:
        pa.stream_disconnect(s);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pa.stream_set_state_callback(s, nullptr, nullptr);
        pa.stream_unref(s);
        break;
    default:
        break;
    }
}

void PulsePlayer::StopLocked() {
    if (!current_)
        return;
    ReleaseStream(*current_);
    current_->Finish();
    current_.reset();
}

void PulsePlayer::DropContextLocked() {
    if (!context_)
        return;
    pa.context_set_state_callback(context_, nullptr, nullptr);
    pa.context_disconnect(context_);
    pa.context_unref(context_);
    context_ = nullptr;
}

bool PulsePlayer::EnsureContextLocked() {
    if (context_) {
        const pa_context_state_t state = pa.context_get_state(context_);
        if (PA_CONTEXT_IS_GOOD(state))
            return true;
        DropContextLocked(); // the server went away: try afresh
    }
    pa_proplist* props = pa.proplist_new();
    pa.proplist_sets(props, PA_PROP_APPLICATION_NAME, "BLACK JACK");
    pa.proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    context_ =
        pa.context_new_with_proplist(pa.threaded_mainloop_get_api(loop_), "BLACK JACK", props);
    pa.proplist_free(props);
    if (!context_)
        return false;
    pa.context_set_state_callback(context_, &PulsePlayer::OnContextState, this);
    // Never start a server of our own: a game without sound is fine.
    if (pa.context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        DropContextLocked();
        return false;
    }
    return true;
}

void PulsePlayer::OnContextState(pa_context* c, void* userdata) {
    auto* self = static_cast<PulsePlayer*>(userdata);
    switch (pa.context_get_state(c)) {
    case PA_CONTEXT_READY:
        self->stalled_ = false;
        if (self->current_ && !self->current_->stream && !self->current_->done) {
            if (Clock::now() <= self->current_->startBy)
                self->StartStreamLocked(*self->current_);
            else
                self->current_->Finish();
        }
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // No server (or it went away): the sound is over. The context is replaced by the
        // next play.
        if (self->current_) {
            ReleaseStream(*self->current_);
            self->current_->Finish();
        }
        break;
    default:
        break;
    }
}

void PulsePlayer::StartStreamLocked(Playback& p) {
    pa_sample_spec sampleSpec;
    sampleSpec.format = PulseFormat(p.sound.format.sampleFormat);
    sampleSpec.rate = std::uint32_t(p.sound.format.sampleRate);
    sampleSpec.channels = std::uint8_t(p.sound.format.channels);
    pa_stream* s = pa.sample_spec_valid(&sampleSpec)
                       ? pa.stream_new(context_, p.name.c_str(), &sampleSpec, nullptr)
                       : nullptr;
    if (!s) {
        p.Finish();
        return;
    }
    p.stream = s;
    pa.stream_set_state_callback(s, &PulsePlayer::OnStreamState, &p);
    pa.stream_set_write_callback(s, &PulsePlayer::OnStreamWrite, &p);

    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(pa.usec_to_bytes(kTargetLatencyUs, &sampleSpec));
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    if (pa.stream_connect_playback(s, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) <
        0) {
        ReleaseStream(p);
        p.Finish();
    }
}

void PulsePlayer::WriteMore(Playback& p, std::size_t requested) {
    const std::size_t total = p.sound.samples.size();
    if (p.written < total) {
        // Short sounds go to the server in one piece, so that nothing on this side can make
        // them stutter; longer ones as far as the server's buffer holds them, then as asked.
        std::size_t n = requested;
        if (p.written == 0) {
            const pa_buffer_attr* attr = pa.stream_get_buffer_attr(p.stream);
            if (attr && attr->maxlength != std::uint32_t(-1))
                n = std::max<std::size_t>(n, attr->maxlength / 2);
        }
        n = std::min(n, total - p.written);
        if (n == 0)
            return;
        if (pa.stream_write(p.stream, p.sound.samples.data() + p.written, n, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            ReleaseStream(p);
            p.Finish();
            return;
        }
        p.written += n;
    }
    if (p.written == total && !p.drain) {
        // Drained means the server has played the last sample out of its own buffer.
        p.drain = pa.stream_drain(p.stream, &PulsePlayer::OnDrained, &p);
        if (!p.drain) {
            ReleaseStream(p);
            p.Finish();
        }
    }
}

void PulsePlayer::OnStreamState(pa_stream* s, void* userdata) {
    auto& p = *static_cast<Playback*>(userdata);
    switch (pa.stream_get_state(s)) {
    case PA_STREAM_READY:
        WriteMore(p, pa.stream_writable_size(s));
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        ReleaseStream(p);
        p.Finish();
        break;
    default:
        break;
    }
}

void PulsePlayer::OnStreamWrite(pa_stream* s, std::size_t requested, void* userdata) {
    auto& p = *static_cast<Playback*>(userdata);
    if (pa.stream_get_state(s) == PA_STREAM_READY)
        WriteMore(p, requested);
}

void PulsePlayer::OnDrained(pa_stream*, int, void* userdata) {
    auto& p = *static_cast<Playback*>(userdata);
    pa.operation_unref(p.drain);
    p.drain = nullptr;
    ReleaseStream(p);
    p.Finish();
}

void PulsePlayer::Stop() {
    {
        std::lock_guard lock(startMutex_);
        if (!loop_)
            return;
    }
    pa.threaded_mainloop_lock(loop_);
    StopLocked();
    pa.threaded_mainloop_unlock(loop_);
}

void PulsePlayer::Play(WaveSound sound, const std::string& name, SoundMode mode) {
    if (!StartLoop())
        return;
    const auto now = Clock::now();
    const auto deadline = now + std::chrono::microseconds(sound.DurationUs()) + kSyncMargin;
    auto p = std::make_shared<Playback>();
    p->sound = std::move(sound);
    p->name = name;
    p->startBy = now + kSyncMargin;

    pa.threaded_mainloop_lock(loop_);
    StopLocked();
    bool wait = false;
    if (EnsureContextLocked()) {
        current_ = p;
        if (pa.context_get_state(context_) == PA_CONTEXT_READY)
            StartStreamLocked(*p);
        wait = mode == SoundMode::Sync && !stalled_ && !SoundWaitsEnded();
    }
    pa.threaded_mainloop_unlock(loop_);
    if (!wait)
        return;

    const SoundWaitEnd end = WaitForSound(
        [&](std::chrono::milliseconds within) {
            std::unique_lock lock(p->mutex);
            return p->cv.wait_for(lock, within, [&] { return p->done; });
        },
        deadline);
    if (end == SoundWaitEnd::Played)
        return;
    pa.threaded_mainloop_lock(loop_);
    if (current_ == p) {
        StopLocked();
        if (end == SoundWaitEnd::TimedOut) {
            // The server has not answered in time: it is stuck. Give up the connection too,
            // and do not wait for the server again until a new connection is ready.
            DropContextLocked();
            stalled_ = true;
        }
    }
    pa.threaded_mainloop_unlock(loop_);
}

PulsePlayer& Player() {
    static PulsePlayer player;
    return player;
}

} // namespace

void PlayWave(const std::string& fileName, SoundMode mode) {
    std::optional<WaveSound> sound =
        LoadWave(QFile::encodeName(GameFilePath(QString::fromStdString(fileName))).toStdString());
    if (!sound) {
        Player().Stop();
        return;
    }
    Player().Play(std::move(*sound), fileName, mode);
}
