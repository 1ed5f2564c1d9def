#pragma once
// The wait of a synchronous play, shared by the sound back ends.
//
// A card waits for its sound, and the game's steps wait with it; but the program's end must
// not. While the thread of the application's event loop waits, the events that can end the
// program go on being taken: a signal's socket, the session manager's request, the window's
// close, and whatever Qt itself needs meanwhile (painting, the window manager's pings, a
// screen reader's questions). The game's timers do not run, and the user's input (mouse,
// keys, shortcuts, drops) is not taken, so that no handler of the table runs inside
// another; what was typed or clicked while a card's sound played is dropped. Elsewhere (a
// thread of its own, no application) the wait takes no events.

#include <chrono>
#include <functional>

enum class SoundWaitEnd {
    Played,   // the back end reported the sound's end
    TimedOut, // the deadline passed first
    Ended,    // EndSoundWaits was called: the back end is to stop the sound
};

// Waits until playedWithin reports the sound's end, the deadline passes, or the program
// ends its waits. playedWithin waits at most the time it is given, and says whether the
// sound has ended meanwhile.
SoundWaitEnd WaitForSound(const std::function<bool(std::chrono::milliseconds)>& playedWithin,
                          std::chrono::steady_clock::time_point deadline);

// Whether EndSoundWaits was called (and not undone by ResumeSoundWaits).
bool SoundWaitsEnded();
