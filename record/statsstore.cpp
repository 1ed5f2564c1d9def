/*
 * Keeps totals of settled hands in a store that several running copies can add to. Load, add,
 * flush and clear all go through StatsStore::Update, which makes a Session, takes the lock, reads
 * the store, adds the hands held in pending_ and writes the result; the lock stays with the
 * Session until that call returns. ValuesOf and TotalsOf are the two directions of the stored
 * format, shared by the file and the registry, and must agree on names and order because the check
 * covers both. Hands leave pending_ when an update succeeds or the statistics are cleared.
 */
#include "record/statsstore.h"

#include "platform/files.h"
#include "record/initext.h"
#include "record/savelock.h"
#include "rtl/rtl.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace {

using skill::Totals;

constexpr const char* kSection = "Statistics";
constexpr const char* kFormatName = "Format";
constexpr const char* kFormatMark = "BJ statistics 1";
constexpr const char* kCheckName = "Check";
constexpr const char* kVarianceName = "VarianceSum";

// Every whole-number field of Totals with its name in the store, in the store's order.
struct Field {
    const char* name;
    long long Totals::*member;
};
// Names and order are part of the format, since the check is computed over them: renaming, adding
// or moving an entry makes existing stores fail TotalsOf and be set aside. Keep the array size
// equal to the number of entries; a larger size still compiles and leaves null names at the end.
constexpr std::array<Field, 20> kFields{{
    {"Hands", &Totals::hands},
    {"Wins", &Totals::wins},
    {"Losses", &Totals::losses},
    {"Draws", &Totals::draws},
    {"Busts", &Totals::busts},
    {"BlackJacks", &Totals::blackJacks},
    {"SevenCards", &Totals::sevenCards},
    {"SixCards", &Totals::sixCards},
    {"ThreeSevens", &Totals::threeSevens},
    {"Staked", &Totals::staked},
    {"Net", &Totals::net},
    {"ExpectedRin", &Totals::expected},
    {"MistakeRin", &Totals::mistakeCost},
    {"Mistakes", &Totals::mistakes},
    {"Decisions", &Totals::decisions},
    {"BestDecisions", &Totals::bestDecisions},
    {"LuckRin", &Totals::luck},
    {"LongestWinningRun", &Totals::longestWinningRun},
    {"LongestLosingRun", &Totals::longestLosingRun},
    {"CurrentRun", &Totals::currentRun},
}};

using Values = std::vector<std::pair<QString, QString>>;

// The check over the values before it: the first 16 hexadecimal digits of their SHA-256.
QString CheckOf(const Values& values) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each value goes in as a line such as "Hands=12" with its newline. The separators mark where
    // a name or text ends, so characters cannot shift from one value to the next without changing
    // the hash.
    for (const auto& [name, text] : values) {
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayView("="));
        hash.addData(text.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

Values ValuesOf(const Totals& totals) {
    Values values;
    values.emplace_back(QString::fromUtf8(kFormatName), QString::fromUtf8(kFormatMark));
    for (const Field& field : kFields)
        values.emplace_back(QString::fromUtf8(field.name), QString::number(totals.*field.member));
    // Seventeen significant digits are enough for a double to read back as exactly the same
    // number; 0.1, for example, is written as 0.10000000000000001.
    values.emplace_back(QString::fromUtf8(kVarianceName),
                        QString::number(totals.varianceSum, 'g', 17));
    // The argument is computed before the entry is appended, so the check covers everything but
    // itself.
    values.emplace_back(QString::fromUtf8(kCheckName), CheckOf(values));
    return values;
}

// The totals of stored values found by name; nothing unless every value is there, in form,
// and the check matches.
template <class Find> std::optional<Totals> TotalsOf(Find find) {
    // Gathers the texts in the order they are asked for, which is the order ValuesOf writes. The
    // lines of a file may therefore stand in another order and still match the check.
    Values values;
    const auto take = [&](const char* name) -> std::optional<QString> {
        std::optional<QString> text = find(QString::fromUtf8(name));
        // The text is kept as found, not rebuilt from the number: "007" would parse as 7, but it
        // changes the hash and so fails the check.
        if (text)
            values.emplace_back(QString::fromUtf8(name), *text);
        return text;
    };
    const std::optional<QString> format = take(kFormatName);
    if (!format || *format != QString::fromUtf8(kFormatMark))
        return std::nullopt;
    Totals totals;
    for (const Field& field : kFields) {
        const std::optional<QString> text = take(field.name);
        if (!text)
            return std::nullopt;
        bool ok = false;
        totals.*field.member = text->toLongLong(&ok);
        // The conversion fails on an empty text, on stray characters and on a number too large for
        // long long; any of these rejects the whole store.
        if (!ok)
            return std::nullopt;
    }
    const std::optional<QString> variance = take(kVarianceName);
    if (!variance)
        return std::nullopt;
    bool ok = false;
    totals.varianceSum = variance->toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Fetched with find and not take, so that the check does not become part of the values it is
    // compared against.
    const std::optional<QString> check = find(QString::fromUtf8(kCheckName));
    if (!check || *check != CheckOf(values))
        return std::nullopt;
    return totals;
}

// The problems' texts in the language installed.
QString Tr(const char* source) {
    return QCoreApplication::translate("StatsStore", source);
}

// A file's or a folder's name as it goes into a problem's text.
QString Isolated(const QString& outside) {
    return QString::fromStdString(rtl::IsolatedText(outside.toStdString()));
}

QString KeyOf(const QString& name) {
    return QString::fromUtf8(kSection) + QLatin1Char('/') + name;
}

// Works on its own copy of the totals, so Known can call it without changing stored_. Hands are
// added in the order they were pushed.
Totals Sum(Totals totals, const std::vector<skill::HandResult>& hands) {
    for (const skill::HandResult& hand : hands)
        totals.Add(hand);
    return totals;
}

#ifndef Q_OS_WIN
// The folder of the statistics: $XDG_STATE_HOME when it is an absolute path whose bytes
// name it (bytes that are not UTF-8 would come back from Qt's file names as another folder),
// else ~/.local/state.
QString StateHome() {
    const QByteArray bytes = qgetenv("XDG_STATE_HOME");
    QString configured = QFile::decodeName(bytes);
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured) &&
        QFile::encodeName(configured) == bytes)
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/state");
}
#endif

#ifdef Q_OS_WIN
constexpr const char* kRegistryKey = "HKEY_CURRENT_USER\\Software\\BJ\\Statistics";
constexpr const char* kRegistryAside = "HKEY_CURRENT_USER\\Software\\BJ\\Statistics.damaged";
#endif

} // namespace

QByteArray StatsText(const Totals& totals) {
    IniText ini;
    for (const auto& [name, text] : ValuesOf(totals))
        ini.SetText(KeyOf(name), text);
    return ini.Serialize();
}

std::optional<Totals> ParseStatsText(const QByteArray& bytes) {
    const IniText ini = IniText::Parse(bytes);
    return TotalsOf([&ini](const QString& name) -> std::optional<QString> {
        const std::optional<IniText::Value> value = ini.Find(KeyOf(name));
        // A typed value is treated like a missing one, and TotalsOf then rejects the whole text.
        if (!value || value->typed)
            return std::nullopt;
        return value->text;
    });
}

// One look at the store, and the changes made to it, all under the lock.
class StatsStore::Session {
public:
    explicit Session(const QString& path) : path_(path) {}

    // What the store holds: read, absent (zero), or not readable (the reason given).
    enum class State { Read, Absent, Damaged, Refused };

    // Takes the lock; false (with the reason) when it cannot be had.
    bool Lock(QString& why) {
        QString lockPath = path_ + QStringLiteral(".lock");
#ifdef Q_OS_WIN
        // An empty path means the registry, which has no folder to put a lock file in.
        if (path_.isEmpty())
            lockPath = QDir::tempPath() + QStringLiteral("/BJ-statistics.lock");
#endif
        const QString folder = QFileInfo(lockPath).absolutePath();
        // The folder must exist before a lock file can be made in it. For a file store this is
        // also the store's own folder, so a first run creates it here.
        if (!QDir().mkpath(folder)) {
            why = QCoreApplication::translate("StatsStore", "フォルダ %1 を作れません")
                      .arg(Isolated(folder));
            return false;
        }
        bool unavailable = false;
        lock_ = TakeSaveLock(lockPath, path_, unavailable);
        if (lock_)
            return true;
        why = unavailable
                  ? QCoreApplication::translate("StatsStore", "ほかのゲームが保存を終えません")
                  : QCoreApplication::translate("StatsStore", "%1 に書き込めません")
                        .arg(Isolated(folder));
        return false;
    }

    // The totals are zeroed first and filled only for State::Read. Update counts on this: an
    // absent store goes through the same sum as a read one, starting from zero.
    State Read(Totals& totals) {
        totals = Totals{};
#ifdef Q_OS_WIN
        if (path_.isEmpty()) {
            QSettings settings(QString::fromUtf8(kRegistryKey), QSettings::NativeFormat);
            if (settings.childKeys().isEmpty())
                return State::Absent;
            const std::optional<Totals> read =
                TotalsOf([&settings](const QString& name) -> std::optional<QString> {
                    const QVariant value = settings.value(name);
                    if (!value.isValid() || value.typeId() != QMetaType::QString)
                        return std::nullopt;
                    return value.toString();
                });
            if (!read)
                return State::Damaged;
            totals = *read;
            return State::Read;
        }
#endif
        const QFileInfo info(path_);
        // A link whose target is missing does not "exist", yet it is not an absent store; it goes
        // on to the open below instead of passing for a fresh start.
        if (!info.exists() && !info.isSymLink())
            return State::Absent;
        QFile file;
        if (!OpenRegularFile(file, path_))
            return State::Refused;
        const QByteArray bytes = file.readAll();
        // A read cut short would fail the check and look damaged. Reporting it as refused keeps
        // Update from moving the file away.
        if (file.error() != QFileDevice::NoError)
            return State::Refused;
        const std::optional<Totals> read = ParseStatsText(bytes);
        if (!read)
            return State::Damaged;
        totals = *read;
        return State::Read;
    }

    bool Write(const Totals& totals) {
#ifdef Q_OS_WIN
        if (path_.isEmpty()) {
            QSettings settings(QString::fromUtf8(kRegistryKey), QSettings::NativeFormat);
            for (const auto& [name, text] : ValuesOf(totals))
                settings.setValue(name, text);
            // The status is asked after sync, when the values have been pushed out to the
            // registry.
            settings.sync();
            return settings.status() == QSettings::NoError;
        }
#endif
        return ReplaceFileDurably(SaveTarget(path_), StatsText(totals));
    }

    // Moves the damaged store out of the way; the name it now has, or empty if it could not
    // be moved.
    QString SetAside() {
#ifdef Q_OS_WIN
        if (path_.isEmpty()) {
            QSettings from(QString::fromUtf8(kRegistryKey), QSettings::NativeFormat);
            QSettings aside(QString::fromUtf8(kRegistryAside), QSettings::NativeFormat);
            // Removes an earlier set-aside copy, so the registry holds only the latest one,
            // whereas the file branch below looks for an unused name.
            aside.clear();
            for (const QString& name : from.childKeys())
                aside.setValue(name, from.value(name));
            aside.sync();
            // The original is cleared only once the copy has been written without error; a failure
            // here leaves the damaged key as it was.
            if (aside.status() != QSettings::NoError)
                return QString();
            from.clear();
            from.sync();
            return from.status() == QSettings::NoError ? QString::fromUtf8(kRegistryAside)
                                                       : QString();
        }
#endif
        for (int n = 1; n < 1000; ++n) {
            QString aside = path_ + (n == 1 ? QStringLiteral(".damaged")
                                            : QStringLiteral(".damaged-%1").arg(n));
            // exists() is false for a link to nothing, so links are tested separately to count
            // such a name as taken. With ".damaged" in use, the next name tried is ".damaged-2".
            if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink())
                continue;
            if (QFile::rename(path_, aside))
                return aside;
            return QString();
        }
        return QString();
    }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

StatsStore::StatsStore() {
#ifndef Q_OS_WIN
    // On Windows path_ stays empty instead, which is what the registry branches test for.
    path_ = StateHome() + QStringLiteral("/BJ/statistics.ini");
#endif
}

StatsStore::StatsStore(const QString& filePath) : path_(filePath) {}

StatsStore::~StatsStore() = default;

QString StatsStore::Location() const {
#ifdef Q_OS_WIN
    if (path_.isEmpty())
        return QString::fromUtf8(kRegistryKey);
#endif
    return path_;
}

QString StatsStore::Problem() const {
    if (!problem_.isEmpty() && !setAside_.isEmpty())
        return setAside_ + QLatin1Char('\n') + problem_;
    return problem_.isEmpty() ? setAside_ : problem_;
}

bool StatsStore::Update(const std::optional<Totals>& replacement, Totals& stored) {
    // The session owns the lock, so reading, setting aside and writing happen under one hold,
    // which ends at whichever return is taken.
    Session session(path_);
    QString why;
    if (!session.Lock(why)) {
        problem_ = Tr(kStatsNotSaved).arg(why);
        return false;
    }
    Totals read;
    switch (session.Read(read)) {
    case Session::State::Read:
    case Session::State::Absent:
        break;
    case Session::State::Damaged: {
        const QString aside = session.SetAside();
        // If the damaged store cannot be moved, nothing is written over it; the hands stay
        // pending.
        if (aside.isEmpty()) {
            problem_ = Tr(kStatsNotSaved)
                           .arg(QCoreApplication::translate("StatsStore", "壊れた %1 を移せません")
                                    .arg(Isolated(Location())));
            return false;
        }
        // Kept apart from problem_, which a successful update clears, so this notice remains even
        // when the write below goes well.
        setAside_ = Tr(kStatsSetAside).arg(Isolated(aside));
        read = Totals{};
        break;
    }
    case Session::State::Refused:
        problem_ = Tr(kStatsNotRead).arg(Isolated(Location()));
        return false;
    }
    // A plain load with no pending hands writes nothing, so an absent store stays absent.
    const bool writing = replacement || !pending_.empty();
    // Pending hands are added to what was just read, not to stored_. If this object last saw 100
    // hands, another copy has since saved 103 and two are pending here, 105 is written. A
    // replacement is written as given, without the pending hands.
    const Totals next = replacement ? *replacement : Sum(read, pending_);
    if (writing && !session.Write(next)) {
        problem_ = Tr(kStatsNotSaved).arg(Isolated(Location()));
        return false;
    }
    // Emptied only after success. Done earlier, a refused write would lose the hands; left out,
    // the next update would count them twice.
    pending_.clear();
    stored = next;
    stored_ = next;
    problem_.clear();
    return true;
}

Totals StatsStore::Known() const {
    return Sum(stored_, pending_);
}

Totals StatsStore::Load() {
    Totals stored;
    if (Update(std::nullopt, stored))
        return stored;
    // Not readable or not writable: what was known, with this run's hands.
    return Known();
}

bool StatsStore::AddHand(const skill::HandResult& hand) {
    // The hand is queued before the save is tried, so a refusal leaves it in pending_. After
    // false, retry with Flush; adding the same hand again would count it twice.
    pending_.push_back(hand);
    return Flush();
}

bool StatsStore::Flush() {
    Totals stored;
    return Update(std::nullopt, stored);
}

bool StatsStore::Clear() {
    // Dropped before the update, so these hands are gone even if the store then refuses, and Known
    // falls back to stored_ alone.
    pending_.clear();
    Totals stored;
    // The store is still read first: a damaged one is set aside before the zeros are written, and
    // one that cannot be read makes this return false.
    return Update(Totals{}, stored);
}
