// Fuzzes the settings object's reads (TRegIniFile::ReadInteger and ReadString) on the real
// file store in a temporary configuration folder. The first byte of an input picks one of
// two ways to use the rest:
//   even: the bytes are the whole settings file, as a damaged or hand-edited file would be;
//         the four values of the record are read from it, then a save of another value
//         rewrites the file, and each of the four must read exactly as before;
//   odd:  the bytes (as UTF-8) are a value written with WriteString and read back by a new
//         object, which must give the same text.
// Either way ReadInteger must agree with ReadString followed by the "0x" rule and the
// reference conversion, and the only failures allowed are the two read messages.

#include "record/regini.h"
#include "rtl/rtl.h"
#include "tests/fuzz/reference_int.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>

using rtl::Exception;
using rtl::Format;

namespace {

[[noreturn]] void Fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "ReadInteger fuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

QString g_fileName;
std::int64_t g_stamp = 1'000'000'000;

struct Value {
    const char* section;
    const char* name;
};
constexpr Value kRecord[] = {
    {"BJ\\Money", "Money"}, {"BJ\\Win", "Win"}, {"BJ\\Lose", "Lose"}, {"BJ\\Time", "Time"}};

bool IsReadMessage(const char* message, const QString& name) {
    const std::string n = name.toStdString();
    return message == Format(kMsgBadDataType, n) || message == Format(kMsgReadFailed, n);
}

// What ReadInteger must give for a stored text: a leading "0x" or "0X" of a longer text
// reads as "$", then the strict conversion; anything else is the default.
std::optional<std::int64_t> Expected(const QString& stored) {
    QString text = stored;
    if (text.size() > 2 && text[0] == QLatin1Char('0') &&
        (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X')))
        text = QLatin1Char('$') + text.mid(2);
    return reference::StrToInt(text.toStdString());
}

// Reads one value every way and checks that the ways agree. Returns false when the read
// failed with one of the read messages (then every way must fail alike).
bool CheckValue(const QString& section, const QString& name) {
    QString text;
    bool present = true;
    try {
        TRegIniFile reg(QStringLiteral("Software"));
        const QString a = reg.ReadString(section, name, QStringLiteral("<a>"));
        const QString b = reg.ReadString(section, name, QStringLiteral("<b>"));
        present = !(a == QLatin1String("<a>") && b == QLatin1String("<b>"));
        if (present && a != b)
            Fail("ReadString gives two answers for one value", name);
        if (a.contains(QChar(0)))
            Fail("ReadString keeps a zero character", name);
        text = a;
    } catch (const Exception& e) {
        if (!IsReadMessage(e.what(), name))
            Fail("ReadString fails with a message of its own:", QString::fromUtf8(e.what()));
        // The integer read fails the same way.
        try {
            TRegIniFile reg(QStringLiteral("Software"));
            reg.ReadInteger(section, name, 0);
        } catch (const Exception& again) {
            if (!IsReadMessage(again.what(), name))
                Fail("ReadInteger fails with a message of its own:",
                     QString::fromUtf8(again.what()));
            return false;
        }
        Fail("ReadString fails where ReadInteger does not", name);
    }

    const std::optional<std::int64_t> expected = present ? Expected(text) : std::nullopt;
    try {
        TRegIniFile reg(QStringLiteral("Software"));
        const int withSeven = reg.ReadInteger(section, name, 7);
        const int withNine = reg.ReadInteger(section, name, -9);
        if (expected) {
            if (withSeven != *expected || withNine != *expected)
                Fail("ReadInteger gives another number than its text holds:", text);
        } else if (withSeven != 7 || withNine != -9) {
            Fail("ReadInteger does not give the default for", text);
        }
    } catch (const Exception& e) {
        Fail("ReadInteger fails where ReadString does not:", QString::fromUtf8(e.what()));
    }
    return true;
}

// The file as the fuzzer made it, stamped with a time of its own so that no cached copy of
// an earlier file of the same size can stand in for it.
void WriteFile(const std::uint8_t* data, std::size_t size) {
    QFile file(g_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail("cannot write the settings file", g_fileName);
    if (size && file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        Fail("cannot write the settings file", g_fileName);
    file.close();
    ++g_stamp;
    const timespec times[2] = {{g_stamp, 0}, {g_stamp, 0}};
    if (utimensat(AT_FDCWD, QFile::encodeName(g_fileName).constData(), times, 0) != 0)
        Fail("cannot stamp the settings file", g_fileName);
}

// A value as one reader sees it: its text, "<absent>", or the failure's message.
QString ReadOnce(const Value& v) {
    try {
        TRegIniFile reg(QStringLiteral("Software"));
        return reg.ReadString(QString::fromLatin1(v.section), QString::fromLatin1(v.name),
                              QStringLiteral("<absent>"));
    } catch (const Exception& e) {
        return QStringLiteral("<failed> ") + QString::fromUtf8(e.what());
    }
}

void WholeFile(const std::uint8_t* data, std::size_t size) {
    WriteFile(data, size);
    QString before[4];
    for (int i = 0; i < 4; ++i) {
        CheckValue(QString::fromLatin1(kRecord[i].section), QString::fromLatin1(kRecord[i].name));
        before[i] = ReadOnce(kRecord[i]);
    }
    // A save keeps what it does not change, however the file was written.
    try {
        TRegIniFile reg(QStringLiteral("Software"));
        reg.WriteString(QStringLiteral("BJ\\Fuzz"), QStringLiteral("Fuzz"), QStringLiteral("1"));
        reg.UpdateFile();
    } catch (const Exception& e) {
        if (QFileInfo(g_fileName).isFile())
            Fail("a save over a readable file fails:", QString::fromUtf8(e.what()));
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const QString after = ReadOnce(kRecord[i]);
        if (after != before[i])
            Fail("a save changes a value it did not write:",
                 before[i] + QStringLiteral(" -> ") + after);
    }
}

void RoundTrip(const std::uint8_t* data, std::size_t size) {
    QFile::remove(g_fileName);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The name and section vary with the text too, within what the game could use.
    const Value& v = kRecord[size % 4];
    const QString section = QString::fromLatin1(v.section);
    const QString name = QString::fromLatin1(v.name);
    try {
        TRegIniFile reg(QStringLiteral("Software"));
        reg.WriteString(section, name, text);
        reg.UpdateFile();
    } catch (const Exception& e) {
        Fail("a write to a fresh store fails:", QString::fromUtf8(e.what()));
    }
    if (!CheckValue(section, name))
        Fail("a value just written cannot be read back:", text);
    TRegIniFile reg(QStringLiteral("Software"));
    QString expected = text;
    if (const qsizetype zero = expected.indexOf(QChar(0)); zero >= 0)
        expected.truncate(zero);
    const QString back = reg.ReadString(section, name, QStringLiteral("<absent>"));
    if (back != expected)
        Fail("a value does not read back as written:", text + QStringLiteral(" -> ") + back);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A private configuration folder for the whole run; nothing of the user's is touched.
    static QTemporaryDir config(QDir::tempPath() + QStringLiteral("/bj-fuzz-settings-XXXXXX"));
    if (!config.isValid())
        Fail("cannot make a temporary folder");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("HOME", config.path().toUtf8());
    // Warnings about damaged files are expected by the thousand.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    (void)app;

    g_fileName = TRegIniFile(QStringLiteral("Software")).FileName();
    if (!g_fileName.startsWith(config.path()))
        Fail("the store is not in the temporary folder:", g_fileName);
    QDir().mkpath(QFileInfo(g_fileName).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    if (data[0] & 1)
        RoundTrip(data + 1, size - 1);
    else
        WholeFile(data + 1, size - 1);
    return 0;
}
