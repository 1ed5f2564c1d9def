#pragma once
// The text of the record's INI file, read and written in the syntax of Qt's INI settings
// files, so that a record file QSettings wrote (IniFormat) reads the same here, and a file
// written here reads the same through QSettings.
//
// A file is lines: "[section]" starts a section ("[General]" is the top level), "key=value"
// sets a value, a line starting with ';' is a comment. Keys are "section/key"; in the file a
// '/' of a key is written '\' and other characters outside [A-Za-z0-9_.-] as %XX or %UXXXX.
// A value is text: leading and trailing blanks are dropped unless quoted ("..."), and
// backslash escapes (\n, \t, \", \\, \0, \x41, octal \101 ...) stand for their characters.
//
// Two things differ from QSettings, on purpose:
// - A comma is part of the text. QSettings reads "1,000" as the list {"1", "000"}, so a
//   value typed by hand with a thousands separator could never be read as text again.
// - A value of another type is never decoded, only marked: the INI syntax writes such
//   values as "@Variant(...)", "@ByteArray(...)", "@String(...)", "@DateTime(...)",
//   "@Rect(...)", "@Size(...)", "@Point(...)" or "@Invalid()"; a text that starts with '@'
//   is written with the '@' doubled.
//
// A damaged file (binary junk, a line without '=', a section without ']') is read as far as
// it goes: every line that parses counts, the rest is dropped, and writing gives a whole file
// again. Nothing here touches the disk.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class IniText {
public:
    struct Value {
        QString text;       // the text, or the typed form as written ("@Variant(...)")
        bool typed = false; // a value of another type than text
    };

    IniText() = default;
    // Parses a whole file's bytes (UTF-8, with or without a byte-order mark).
    static IniText Parse(const QByteArray& bytes);

    // The value of "section/key" (sections and keys are case-sensitive), if present.
    std::optional<Value> Find(const QString& key) const;
    // Sets "section/key" to a text, in its old place or after the rest.
    void SetText(const QString& key, const QString& text);
    // Removes "section/key"; nothing if absent.
    void Remove(const QString& key);

    // The file's bytes: each section once, with its keys in the order they were first read
    // or set, lines ending in '\n'.
    QByteArray Serialize() const;

private:
    struct Entry {
        QString key;
        Value value;
    };
    std::vector<Entry>::iterator Lookup(const QString& key);
    void Set(const QString& key, const Value& value);
    std::vector<Entry> entries_;
};
