// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader and writer on arbitrary file bytes, in each encoding.
//
// Input: a mode byte, an argument length n, the file's bytes, then n bytes of
// arguments for one write.
// - mode & 3: what stands before the file's bytes: nothing (the reader takes
//   them for UTF-8 or GB18030), the UTF-8, UTF-16LE or UTF-16BE byte-order mark;
// - (mode >> 2) % 3: the write: WriteString, AddString or DeleteKey;
// - the arguments: section, key and value as UTF-8, split by 0x1F.
//
// Checked: every way of reading gives the same sections, keys and values;
// after the write, the byte-order mark and every line but the one written are
// kept byte for byte, the value reads back as written, and no temporary file
// is left.

#include "exception.h"
#include "fuzzcheck.h"
#include "inifile.h"
#include "inisectionindex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using namespace announcer;

namespace {

constexpr qsizetype MaxValueLength = 2047;

QString WorkFolder() {
    // A folder in memory where there is one: every write is flushed to disk.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto shm = std::make_unique<QTemporaryDir>(u"/dev/shm/fuzz_inifile-XXXXXX"_qs);
        return shm->isValid() ? std::move(shm) : std::make_unique<QTemporaryDir>();
    }();
    return dir->path();
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString trimmed(QString text) {
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    return text.mid(begin);
}

//! A name or value as the writer stores it: line breaks become blanks.
QString oneLine(QString text) {
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

//! What reading back a value written as `value` gives.
QString ReadBack(const QString& value) {
    QString text = trimmed(oneLine(value));
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    text.truncate(MaxValueLength);
    return text;
}

//! The byte-order mark a file starts with; empty without one.
QByteArray mark(const QByteArray& bytes) {
    for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (bytes.startsWith(mark))
            return mark;
    }
    return {};
}

//! The file's lines after its byte-order mark, with their line breaks
//! ("\r\n", "\n" or a lone "\r"), read in units of the file's encoding; a
//! stray last byte of a UTF-16 file is left out.
std::vector<QByteArray> Lines(QByteArray bytes) {
    const QByteArray bom = mark(bytes);
    const int unit = bom.size() == 2 ? 2 : 1;
    const bool bigEndian = bom == "\xFE\xFF";
    bytes.remove(0, bom.size());
    if (unit == 2 && bytes.size() % 2 != 0)
        bytes.chop(1);
    const auto is = [&](qsizetype at, char c) {
        if (unit == 1)
            return bytes[at] == c;
        return bigEndian ? bytes[at] == 0 && bytes[at + 1] == c
                         : bytes[at] == c && bytes[at + 1] == 0;
    };
    std::vector<QByteArray> lines;
    qsizetype begin = 0;
    for (qsizetype pos = 0; pos < bytes.size();) {
        const bool cr = is(pos, '\r');
        if (!cr && !is(pos, '\n')) {
            pos += unit;
            continue;
        }
        pos += unit;
        if (cr && pos < bytes.size() && is(pos, '\n'))
            pos += unit;
        lines.push_back(bytes.mid(begin, pos - begin));
        begin = pos;
    }
    if (begin < bytes.size())
        lines.push_back(bytes.mid(begin));
    return lines;
}

//! True when tail holds nothing but one line break.
bool IsLineBreak(const QByteArray& tail) {
    static const QByteArray breaks[] = {"\n",        "\r",        "\r\n",
                                        {"\n\0", 2}, {"\r\0", 2}, {"\r\0\n\0", 4},
                                        {"\0\n", 2}, {"\0\r", 2}, {"\0\r\0\n", 4}};
    for (const QByteArray& b : breaks) {
        if (tail == b)
            return true;
    }
    return false;
}

//! The lines of before and after that differ: after dropping the lines both
//! begin with and end with, the old lines that changed and the new ones.
void ChangedLines(const std::vector<QByteArray>& before, const std::vector<QByteArray>& after,
                  std::vector<QByteArray>& removed, std::vector<QByteArray>& added) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix + prefix < before.size() && suffix + prefix < after.size() &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    removed.assign(before.begin() + qsizetype(prefix), before.end() - qsizetype(suffix));
    added.assign(after.begin() + qsizetype(prefix), after.end() - qsizetype(suffix));
}

QString Describe(const std::vector<QByteArray>& lines) {
    QStringList parts;
    for (const QByteArray& line : lines)
        parts << QString::fromLatin1(line.toHex(' '));
    return u'[' + parts.join(u" | "_qs) + u']';
}

//! Every way of reading agrees, names come once each, values are cut.
void CheckReads(const TIniFile& ini) {
    QStringList sections;
    ini.ReadSections(sections);
    const QList<TIniFile::Section> all = ini.readAll();
    IniSectionIndex index(ini.FileName());
    index.refresh();
    FUZZ_CHECK(all.size() == sections.size(),
               all.size() << "sections in one read, " << sections.size() << "in ReadSections");
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const QString& name = sections[s];
        FUZZ_CHECK(all[s].name == name, all[s].name << name);
        for (qsizetype t = 0; t < s; ++t)
            FUZZ_CHECK(sections[t].compare(name, Qt::CaseInsensitive) != 0, "twice:" << name);
        QStringList keys, bulkKeys, bulkValues;
        ini.ReadSection(name, keys);
        ini.readSectionValues(name, bulkKeys, bulkValues);
        FUZZ_CHECK(all[s].keys == keys, name << all[s].keys << keys);
        FUZZ_CHECK(bulkKeys == keys, name << bulkKeys << keys);
        FUZZ_CHECK(bulkValues.size() == keys.size(), name << bulkValues.size() << keys.size());
        FUZZ_CHECK(all[s].values.size() == keys.size(), name << all[s].values.size());
        for (qsizetype k = 0; k < keys.size(); ++k) {
            for (qsizetype j = 0; j < k; ++j)
                FUZZ_CHECK(keys[j].compare(keys[k], Qt::CaseInsensitive) != 0,
                           "twice:" << name << keys[k]);
            const QString value = ini.ReadString(name, keys[k], u"\uFFFF"_qs);
            FUZZ_CHECK(value.size() <= MaxValueLength, name << keys[k] << value.size());
            FUZZ_CHECK(all[s].values[k] == value, name << keys[k] << all[s].values[k] << value);
            FUZZ_CHECK(bulkValues[k] == value, name << keys[k] << bulkValues[k] << value);
        }
        QStringList indexKeys, indexValues;
        FUZZ_CHECK(index.readSectionValues(name, indexKeys, indexValues), "index lacks" << name);
        FUZZ_CHECK(indexKeys == keys, name << indexKeys << keys);
        FUZZ_CHECK(indexValues == all[s].values, name << indexValues << all[s].values);
    }
    qsizetype streamed = 0;
    ini.forEachEntry([&](const QString& name, const QString& key, const QString& value) {
        qsizetype s = 0;
        while (s < all.size() && all[s].name != name)
            ++s;
        FUZZ_CHECK(s < all.size() && all[s].keys.contains(key) &&
                       all[s].values[all[s].keys.indexOf(key)] == value,
                   "streamed" << name << key << value);
        ++streamed;
    });
    qsizetype listed = 0;
    for (const TIniFile::Section& section : all)
        listed += section.keys.size();
    FUZZ_CHECK(streamed == listed, streamed << listed);
}

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Operation { Write, Add, Delete };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const int mode = data[0];
    const std::size_t argumentLength = std::min<std::size_t>(data[1], size - 2);
    const QByteArray body(reinterpret_cast<const char*>(data) + 2,
                          qsizetype(size - 2 - argumentLength));
    const QList<QByteArray> arguments =
        QByteArray(reinterpret_cast<const char*>(data) + size - argumentLength,
                   qsizetype(argumentLength))
            .split('\x1F');
    // Section and key as the program's own writes give them: a key never
    // holds "=" and never starts with ";" or "[" (keys are stamps), so that
    // its line reads back as a key.
    const QString section = trimmed(oneLine(QString::fromUtf8(arguments.value(0))));
    const QString key = trimmed(oneLine(QString::fromUtf8(arguments.value(1))));
    const QString value = QString::fromUtf8(arguments.value(2));
    if (key.contains(u'=') || key.startsWith(u';') || key.startsWith(u'['))
        return 0;

    static const QByteArray marks[] = {{}, "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    const QByteArray before = marks[mode & 3] + body;
    const auto operation = static_cast<Operation>((mode >> 2) % 3);

    const QString folder = WorkFolder();
    const QString path = folder + u"/timer.ini"_qs;
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
        FUZZ_CHECK(file.write(before) == before.size(), path);
    }
    TIniFile ini(path);
    CheckReads(ini);
    QStringList keysBefore;
    ini.ReadSection(section, keysBefore);

    QString written = key;
    try {
        switch (operation) {
        case Operation::Write:
            ini.WriteString(section, key, value);
            break;
        case Operation::Add:
            written = ini.addString(section, key, value);
            break;
        case Operation::Delete:
            ini.DeleteKey(section, key);
            break;
        }
    } catch (const Exception& e) {
        FUZZ_CHECK(false, "a write to a regular file in a writable folder failed:" << e.message());
    }

    const QByteArray after = read(path);
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                    QDir::NoDotAndDotDot | QDir::System);
    FUZZ_CHECK(left == QStringList{u"timer.ini"_qs}, left);
    CheckReads(ini);

    std::vector<QByteArray> removed, added;
    FUZZ_CHECK(mark(after) == mark(before) || before.isEmpty(),
               "the byte-order mark changed:" << before.left(3).toHex() << after.left(3).toHex());
    ChangedLines(Lines(before), Lines(after), removed, added);
    const QString changes = u"removed "_qs + Describe(removed) + u", added "_qs + Describe(added);
    if (operation == Operation::Delete) {
        const bool had = keysBefore.contains(key, Qt::CaseInsensitive);
        FUZZ_CHECK(added.empty() && removed.size() == (had ? 1u : 0u), changes);
        return 0;
    }

    // A key replaced in place, or up to two lines (a section and its key)
    // added, the line before them given the line break it lacked.
    if (removed.size() == 1 && !added.empty() && added.front().size() > removed.front().size() &&
        added.front().startsWith(removed.front()) &&
        IsLineBreak(added.front().mid(removed.front().size()))) {
        FUZZ_CHECK(added.size() <= 3, changes);
    } else {
        FUZZ_CHECK(removed.size() <= 1 && added.size() <= (removed.empty() ? 2u : 1u), changes);
    }

    if (operation == Operation::Add) {
        FUZZ_CHECK(!keysBefore.contains(written, Qt::CaseInsensitive),
                   "AddString took a key that was there:" << written);
        FUZZ_CHECK(written == key ||
                       (written.startsWith(key + u'-') && written.mid(key.size() + 1).toInt() >= 2),
                   written << key);
    }
    const QString readBack = ini.ReadString(section, written, u"\uFFFF<absent>"_qs);
    FUZZ_CHECK(readBack == ReadBack(value), "wrote" << value << "read" << readBack << changes);
    return 0;
}
