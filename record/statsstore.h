#pragma once
// The statistics kept across runs (skill::Totals), in a store of their own beside the best
// record and never inside it: nothing here reads or writes the record's store.
//
// Where. Elsewhere than Windows, one file: $XDG_STATE_HOME/BJ/statistics.ini (by default
// ~/.local/state/BJ/statistics.ini; an XDG_STATE_HOME that is not absolute is ignored, as the
// XDG rules ask, and so is one whose bytes are not UTF-8, which Qt's file names cannot reach). On
// Windows, the key HKEY_CURRENT_USER\Software\BJ\Statistics. Either way the same values: a format
// mark, every count and sum of Totals as a decimal text, and a check over them, so that a store
// damaged or made by something else is known as such.
//
// How. Every change is a read-modify-write under a lock (a lock file beside the file; on
// Windows one in the user's temporary folder): two copies of the game playing at once each
// add their hands to what the other saved, and none is lost. The file is replaced whole
// (a new file, synced, renamed over the old, the folder synced: platform/files.h), so that
// a crash or kill -9 right after an add leaves the hand in.
//
// Problems never stop the game; each leaves a text for the statistics window (Problem()), in
// the language installed when it happened:
// - A store that is damaged or foreign (not one of ours, a check that does not match, a
//   value that is not a number) is set aside, renamed to "statistics.ini.damaged" (or
//   ".damaged-2" and so on if taken; on Windows copied to the key "Statistics.damaged" and
//   deleted), and counting starts afresh from zero.
// - A store that cannot be read or written: the hands not saved are kept in this object
//   and tried again at the next add and at Flush (which the window calls at its close);
//   the totals shown go on from what is held here.
//
// Use. Make one StatsStore for the run (the window's), Load() once at start for the "all
// time" column, AddHand() for each hand settled (never for a hand still in play: a hand cut
// off by the close is not counted), Flush() at the close, Clear() on the player's answer.

#include "rules/skill.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// Texts of the problems, translated in the context "StatsStore" as they are made. A file's
// name or a folder's goes in isolated (rtl::IsolatedText), as outside text.
inline constexpr const char* kStatsSetAside = QT_TRANSLATE_NOOP(
    "StatsStore", "統計の保存データが壊れていたため「%1」に移し、統計を最初から数え直します。"
                  "記録（最高金額）はそのままです。");
inline constexpr const char* kStatsNotSaved = QT_TRANSLATE_NOOP(
    "StatsStore", "統計を保存できませんでした（%1）。ゲームはそのまま続けられます。");
inline constexpr const char* kStatsNotRead = QT_TRANSLATE_NOOP(
    "StatsStore", "統計を読み込めませんでした（%1）。ゲームはそのまま続けられます。");

class StatsStore {
public:
    // The store of this user, where the header says.
    StatsStore();
    // A file store at that path, on every system (tests; the Linux store is one).
    explicit StatsStore(const QString& filePath);
    ~StatsStore();
    StatsStore(const StatsStore&) = delete;
    StatsStore& operator=(const StatsStore&) = delete;

    // The file's path, or on Windows the registry key's name.
    QString Location() const;

    // The totals as stored now, with the hands this object could not save yet added. An
    // absent store reads as zero; a damaged one is set aside (see above) and reads as zero; one
    // that cannot be read gives Known().
    skill::Totals Load();

    // The totals as this object last read or wrote them, with the hands it could not save
    // yet added; no disk is read (for a window that shows them after every hand; another
    // copy's hands since then show at the next Load, add or flush).
    skill::Totals Known() const;

    // Adds one settled hand to the store, under the lock, with any earlier hand not saved
    // yet. False when the store refused; the hand is then kept for the next try.
    bool AddHand(const skill::HandResult& hand);

    // Tries again to save the hands held back. True when none is left.
    bool Flush();

    // Sets the statistics to zero (the hands held back go too). Touches nothing else.
    bool Clear();

    // What the statistics window says of the store: that a damaged store was set aside in
    // this run (kept for the whole run), and what went wrong in the last load, add, flush or
    // clear (gone once one goes well); empty when neither. It names files, each isolated from
    // the words around it: show it as plain text.
    QString Problem() const;

    // The hands added in this run not yet in the store.
    int Pending() const { return static_cast<int>(pending_.size()); }

private:
    class Session;
    // Under the lock: reads the store (setting a damaged one aside), then writes replacement,
    // or else what was read with the pending hands added if there are any. stored is what
    // the store holds afterwards. False, with problem_ set, when the store refused.
    bool Update(const std::optional<skill::Totals>& replacement, skill::Totals& stored);

    QString path_;         // empty: the registry
    skill::Totals stored_; // as last read or written
    std::vector<skill::HandResult> pending_;
    QString problem_;
    QString setAside_;
};

// The totals as the store's text: "key=value" lines of an INI file's [Statistics] section,
// the format mark first and the check last. Parse gives nothing for a text that is not a
// whole, unchanged store of this format.
QByteArray StatsText(const skill::Totals& totals);
std::optional<skill::Totals> ParseStatsText(const QByteArray& bytes);
