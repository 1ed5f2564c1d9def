#pragma once
// The wait of a synchronous play, shared by the sound back ends.
//
// A card waits for its sound, and the game's steps wait with it; but the program's end must
// not. While the thread of the application's event loop waits, the events that can end the
// program go on being taken: a signal's socket, the session manager's request, and whatever
// Qt itself needs meanwhile (painting, a screen reader's questions). The game's timers do not
// run, and the user's input (mouse, keys, and on X11 the window manager's close, which Qt
// counts as input) waits in the window system's queue until the wait is over, as it did when
// the thread slept through the sound: no handler of the table runs inside another, and a key
// pressed during a card's sound is taken after it. Elsewhere (a thread of its own, no
// application) the wait takes no events.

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
