#include "record/initext.h"

#include <QHash>
#include <QLatin1StringView>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstdint>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// One logical line of the file: [start, start + length), and where its first '=' outside
// quotes is (-1 if none). A quoted part may run over line ends, a backslash takes the
// character after it (a line end too), and a ';' ends the line: at its start it is a comment,
// which is skipped.
struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
};

bool NextLine(const QByteArray& data, qsizetype& pos, Line& line) {
    const qsizetype size = data.size();
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    qsizetype start = pos;
    while (start < size && isSpace(data[start]))
        ++start;
    qsizetype equals = -1;
    bool quoted = false;
    qsizetype i = start;
    while (i < size) {
        const char c = data[i++];
        if (c == '=') {
            if (!quoted && equals < 0)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start; // a line end right at the start: the line has not begun yet
            } else if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size &&
                    ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = {start, i - start, equals};
    return line.length > 0;
}

// A section or key as the file writes it: '\' for '/', %XX and %UXXXX for other characters.
QString UnescapedKey(const QByteArray& data, qsizetype from, qsizetype to) {
    QString key;
    key.reserve(to - from);
    qsizetype i = from;
    while (i < to) {
        const char c = data[i];
        if (c == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < to) {
            const bool wide = data[i + 1] == 'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = first + digits <= to;
            unsigned code = 0;
            for (qsizetype d = first; ok && d < first + digits; ++d) {
                ok = IsHexDigit(data[d]);
                if (ok)
                    code = code * 16 + static_cast<unsigned>(HexValue(data[d]));
            }
            if (ok) {
                key += QChar(static_cast<char16_t>(code));
                i = first + digits;
                continue;
            }
        }
        key += QLatin1Char(c);
        ++i;
    }
    return key;
}

void AppendEscapedKey(const QString& key, QByteArray& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c / 16];
            out += kHex[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xF];
        }
    }
}

// The text of a value: blanks around it dropped unless quoted, escapes decoded. A comma is
// text like any other character.
QString UnescapedValue(const QByteArray& data, qsizetype from, qsizetype to) {
    QString text;
    // Each run is decoded on its own, and a byte-order mark is a character like any other
    // wherever it stands in the text.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    qsizetype i = from;
    bool quoted = false;      // inside "..."
    bool wasQuoted = false;   // some part was quoted: trailing blanks are the text's own
    qsizetype keepBlanks = 0; // blanks before this length came from escapes or quotes
    const auto skipBlanks = [&] {
        while (i < to && IsBlank(data[i]))
            ++i;
    };
    skipBlanks();
    while (i < to) {
        const char c = data[i];
        if (c == '\\') {
            ++i;
            if (i >= to)
                break;
            const char e = data[i++];
            static constexpr std::array<std::pair<char, char16_t>, 11> kEscapes{{
                {'a', u'\a'},
                {'b', u'\b'},
                {'f', u'\f'},
                {'n', u'\n'},
                {'r', u'\r'},
                {'t', u'\t'},
                {'v', u'\v'},
                {'"', u'"'},
                {'?', u'?'},
                {'\'', u'\''},
                {'\\', u'\\'},
            }};
            bool simple = false;
            for (const auto& [letter, meaning] : kEscapes) {
                if (e == letter) {
                    text += QChar(meaning);
                    simple = true;
                    break;
                }
            }
            if (!simple) {
                if (e == 'x' && i < to && IsHexDigit(data[i])) {
                    std::uint32_t code = 0;
                    while (i < to && IsHexDigit(data[i]))
                        code = code * 16 + static_cast<std::uint32_t>(HexValue(data[i++]));
                    text += QChar(static_cast<char16_t>(code & 0xFFFF));
                } else if (e >= '0' && e <= '7') {
                    std::uint32_t code = static_cast<std::uint32_t>(e - '0');
                    while (i < to && data[i] >= '0' && data[i] <= '7')
                        code = code * 8 + static_cast<std::uint32_t>(data[i++] - '0');
                    text += QChar(static_cast<char16_t>(code & 0xFFFF));
                } else if (e == '\n' || e == '\r') {
                    // A line continued on the next: the line end is no part of the text.
                    if (i < to && (data[i] == '\n' || data[i] == '\r') && data[i] != e)
                        ++i;
                }
                // Any other escaped character is dropped.
            }
            keepBlanks = text.size();
        } else if (c == '"') {
            ++i;
            wasQuoted = true;
            quoted = !quoted;
            if (!quoted)
                skipBlanks();
            keepBlanks = text.size();
        } else {
            qsizetype end = i + 1;
            while (end < to && data[end] != '\\' && data[end] != '"')
                ++end;
            text += utf8.decode(QByteArrayView(data.constData() + i, end - i));
            i = end;
        }
    }
    if (!wasQuoted) {
        qsizetype n = text.size();
        while (n > keepBlanks && (text[n - 1] == u' ' || text[n - 1] == u'\t'))
            --n;
        text.truncate(n);
    }
    return text;
}

constexpr std::array<QLatin1StringView, 7> kTypedForms{
    QLatin1StringView("@ByteArray("), QLatin1StringView("@String("), QLatin1StringView("@Variant("),
    QLatin1StringView("@DateTime("),  QLatin1StringView("@Rect("),   QLatin1StringView("@Size("),
    QLatin1StringView("@Point("),
};

IniText::Value ValueOf(QString text) {
    if (!text.startsWith(u'@'))
        return {std::move(text), false};
    if (text == QLatin1StringView("@Invalid()"))
        return {std::move(text), true};
    if (text.endsWith(u')')) {
        for (const QLatin1StringView form : kTypedForms)
            if (text.startsWith(form))
                return {std::move(text), true};
    }
    if (text.startsWith(QLatin1StringView("@@")))
        text.remove(0, 1);
    return {std::move(text), false};
}

void AppendUtf8(char32_t c, QByteArray& out) {
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

void AppendEscapedValue(const IniText::Value& value, QByteArray& out) {
    QString text = value.text;
    if (!value.typed && text.startsWith(u'@'))
        text.prepend(u'@');
    // Typed forms of raw bytes keep every character above ASCII as an escape.
    const bool rawBytes = value.typed && (text.startsWith(QLatin1StringView("@ByteArray(")) ||
                                          text.startsWith(QLatin1StringView("@Variant(")));
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextHexDigit = false;
    const auto appendHex = [&](char16_t c) {
        out += "\\x";
        out += QByteArray::number(static_cast<uint>(c), 16);
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        if (escapeNextHexDigit && c < 0x80 && IsHexDigit(static_cast<char>(c))) {
            appendHex(c);
            ++i;
            continue;
        }
        escapeNextHexDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeNextHexDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            const bool pair =
                QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            // Half a pair has no UTF-8 form: only an escape brings it back as it was.
            if (c <= 0x1F || (c >= 0x7F && rawBytes) || (QChar::isSurrogate(c) && !pair)) {
                appendHex(c);
                escapeNextHexDigit = true;
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (pair) {
                AppendUtf8(QChar::surrogateToUcs4(c, text[i + 1].unicode()), out);
                ++i;
            } else {
                AppendUtf8(c, out);
            }
        }
        ++i;
    }
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// A key as it is looked up: no '/' at either end and none doubled, so that a file naming
// "[/BJ]" or "Money\\Money" is read as what a save writes back ("BJ/Money/Money"). Kept
// otherwise, a save would move such a value to where a later read finds it.
QString NormalizedKey(const QString& key) {
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'/' && (out.isEmpty() || out.back() == u'/'))
            continue;
        out += c;
    }
    if (out.endsWith(u'/'))
        out.chop(1);
    return out;
}

} // namespace

IniText IniText::Parse(const QByteArray& bytes) {
    IniText ini;
    QHash<QString, std::size_t> index;
    qsizetype pos = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    QString section; // with its trailing '/', empty at the top level
    Line line;
    while (NextLine(bytes, pos, line)) {
        const qsizetype end = line.start + line.length;
        if (bytes[line.start] == '[') {
            qsizetype close = bytes.indexOf(']', line.start);
            if (close < 0 || close >= end)
                close = end; // damaged: the rest of the line names the section
            const QByteArray name = bytes.mid(line.start + 1, close - line.start - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section.clear();
            } else {
                section = name.compare("%general", Qt::CaseInsensitive) == 0
                              ? QString::fromLatin1(name.mid(1))
                              : UnescapedKey(name, 0, name.size());
                section += QLatin1Char('/');
            }
            continue;
        }
        if (line.equals < 0)
            continue; // damaged: a line that sets nothing
        qsizetype keyEnd = line.equals;
        while (keyEnd > line.start && IsBlank(bytes[keyEnd - 1]))
            --keyEnd;
        const QString key = NormalizedKey(section + UnescapedKey(bytes, line.start, keyEnd));
        Value value = ValueOf(UnescapedValue(bytes, line.equals + 1, end));
        const auto found = index.constFind(key);
        if (found != index.constEnd()) {
            ini.entries_[*found].value = std::move(value); // the last one counts
        } else {
            index.insert(key, ini.entries_.size());
            ini.entries_.push_back({key, std::move(value)});
        }
    }
    return ini;
}

std::vector<IniText::Entry>::iterator IniText::Lookup(const QString& key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const Entry& entry) { return entry.key == key; });
}

std::optional<IniText::Value> IniText::Find(const QString& key) const {
    const auto found = const_cast<IniText*>(this)->Lookup(key);
    if (found == entries_.end())
        return std::nullopt;
    return found->value;
}

void IniText::Set(const QString& key, const Value& value) {
    const auto found = Lookup(key);
    if (found != entries_.end())
        found->value = value;
    else
        entries_.push_back({key, value});
}

void IniText::SetText(const QString& key, const QString& text) {
    Set(key, {text, false});
}

void IniText::Remove(const QString& key) {
    const auto found = Lookup(key);
    if (found != entries_.end())
        entries_.erase(found);
}

QByteArray IniText::Serialize() const {
    // Sections in the order they first appear, each with its keys in order.
    std::vector<QString> sections;
    QHash<QString, std::vector<const Entry*>> bySection;
    for (const Entry& entry : entries_) {
        const qsizetype slash = entry.key.indexOf(u'/');
        const QString section = slash < 0 ? QString() : entry.key.left(slash);
        auto& members = bySection[section];
        if (members.empty())
            sections.push_back(section);
        members.push_back(&entry);
    }
    QByteArray out;
    for (const QString& section : sections) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray header;
        AppendEscapedKey(section, header);
        if (header.isEmpty())
            header = "General";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header.prepend('%');
        out += '[' + header + "]\n";
        for (const Entry* entry : bySection[section]) {
            const qsizetype slash = entry->key.indexOf(u'/');
            AppendEscapedKey(slash < 0 ? entry->key : entry->key.mid(slash + 1), out);
            out += '=';
            AppendEscapedValue(entry->value, out);
            out += '\n';
        }
    }
    return out;
}
