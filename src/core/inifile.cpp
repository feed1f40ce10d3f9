// SPDX-License-Identifier: GPL-3.0-or-later
#include "inifile.h"

#include "filelock.h"
#include "inisectionindex.h"

#include "corelog.h"
#include "exception.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifdef Q_OS_UNIX
#include "uniquefd.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#include <QSaveFile>
#endif

using namespace announcer;

// Duplicates: only the first section of a name counts, and within it only the
// first key of a name, for reads and for writes alike (a later duplicate is
// left untouched in the file). The lists therefore name each section and each
// key once, so every listed name reads back the value that ReadString gives.
//
// Lines that are neither "[section]" nor "key=value" (blank lines, comments
// starting with ";", lines without "=") are kept byte for byte by a write, as
// are lines before the first section, and the file's line breaks.

namespace {

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Gb18030 };

constexpr qsizetype MaxValueLength = 2047;
constexpr const char* Gb18030Name = "GB18030";

[[nodiscard]] constexpr char16_t Unit(QChar c) noexcept {
    return c.unicode();
}
[[nodiscard]] constexpr char16_t Unit(char c) noexcept {
    return char16_t(uchar(c));
}

//! Decoders read every piece on its own, and a U+FEFF at a piece's start is a
//! character of the name or value it begins (the file's own byte-order mark
//! is skipped before): by default Qt's decoders would drop it, and a name
//! that starts with one could then be listed but not found.
constexpr QStringConverter::Flags KeepEveryCharacter =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

//! Decodes a piece of a GB18030 file. ICU holds an incomplete last character
//! back for a next call that never comes, so a lone lead byte at the end of
//! a name or value would vanish (and the name could be listed but not
//! found): a line break after the piece makes it give that byte up as U+FFFD,
//! as the other decoders do, and is cut off again.
[[nodiscard]] QString decodeGb18030(QStringDecoder& decoder, QByteArrayView bytes) {
    QByteArray padded(bytes.data(), bytes.size());
    padded.append('\n');
    QString text = decoder.decode(padded);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

template <typename C> [[nodiscard]] constexpr bool isBlank(C c) noexcept {
    const char16_t u = Unit(c);
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || u == u'\f';
}

template <typename View> [[nodiscard]] View trimmed(View s) noexcept {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

[[nodiscard]] bool sameName(QStringView a, QStringView b) noexcept {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

template <typename View> [[nodiscard]] bool isAscii(View text) noexcept {
    for (const auto c : text) {
        if (Unit(c) >= 0x80)
            return false;
    }
    return true;
}

//! Index of the last "]" in GB18030 bytes, where "]" may also be the second
//! byte of a two-byte character: walks character by character, as the
//! decoder does. A lead byte is 0x81 to 0xFE; one that does not start a
//! whole two- or four-byte character stands alone (the decoder makes it a
//! replacement character), and so do 0x80 and 0xFF.
[[nodiscard]] qsizetype lastCloseGb18030(QByteArrayView s) noexcept {
    const auto at = [&s](qsizetype i) { return i < s.size() ? uchar(s[i]) : uchar(0); };
    const auto lead = [](uchar b) { return b >= 0x81 && b <= 0xFE; };
    const auto digit = [](uchar b) { return b >= '0' && b <= '9'; };
    qsizetype last = -1;
    for (qsizetype i = 0; i < s.size();) {
        const uchar b = at(i);
        if (b < 0x80) {
            if (b == ']')
                last = i;
            ++i;
        } else if (!lead(b)) {
            ++i;
        } else if (const uchar t = at(i + 1);
                   (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE)) {
            i += 2;
        } else if (digit(t) && lead(at(i + 2)) && digit(at(i + 3))) {
            i += 4;
        } else {
            ++i;
        }
    }
    return last;
}

enum class LineKind { Other, Section, Key };

template <typename View> struct ParsedLine {
    LineKind kind{LineKind::Other};
    View name;
    View value;
};

//! Classifies one line (without its line break), given as UTF-16, UTF-8 or
//! GB18030 (gb18030 set). A section name runs from "[" to the last "]"; a
//! key name ends at the first "="; names and values come without the blanks
//! around them. In UTF-8 and GB18030 the bytes "=", ";", "[" at a line's
//! start and the blanks never occur inside a multi-byte character.
template <typename View>
[[nodiscard]] ParsedLine<View> parseLine(View line, bool gb18030 = false) noexcept {
    const View text = trimmed(line);
    if (text.isEmpty())
        return {};
    const char16_t first = Unit(text.front());
    if (first == u'[') {
        qsizetype close;
        if constexpr (std::is_same_v<View, QByteArrayView>)
            close = gb18030 ? lastCloseGb18030(text) : text.lastIndexOf(']');
        else
            close = text.lastIndexOf(u']');
        if (close > 0)
            return {LineKind::Section, trimmed(text.sliced(1, close - 1)), {}};
    }
    if (first == u';')
        return {};
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return {};
    return {LineKind::Key, trimmed(text.first(equals)), trimmed(text.sliced(equals + 1))};
}

//! True when the line's first non-blank character is "[": a cheap pre-test
//! while skipping the lines of other sections.
[[nodiscard]] bool mayBeSection(QByteArrayView line) noexcept {
    for (const char c : line) {
        if (!isBlank(c))
            return c == '[';
    }
    return false;
}

//! A hash of a name that folds its case as the comparison does (Unicode
//! simple case folding, by code point), so names equal without regard to
//! case hash alike.
[[nodiscard]] std::size_t foldedHash(QStringView name) noexcept {
    std::size_t h = 14695981039346656037ull;
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t u = name[i].unicode();
        if (u < 0x80) {
            if (u >= U'A' && u <= U'Z')
                u += U'a' - U'A';
        } else {
            if (QChar::isHighSurrogate(u) && i + 1 < size && name[i + 1].isLowSurrogate())
                u = QChar::surrogateToUcs4(char16_t(u), name[++i].unicode());
            u = QChar::toCaseFolded(u);
        }
        h = (h ^ u) * 1099511628211ull;
    }
    return h ^ (h >> 29);
}

//! FoldedHash of a name of ASCII bytes, without decoding it.
[[nodiscard]] std::size_t foldedHash(QByteArrayView ascii) noexcept {
    std::size_t h = 14695981039346656037ull;
    for (const char c : ascii) {
        char32_t u = uchar(c);
        if (u >= U'A' && u <= U'Z')
            u += U'a' - U'A';
        h = (h ^ u) * 1099511628211ull;
    }
    return h ^ (h >> 29);
}

//! Collects names in order, each once without regard to case, by FoldedHash;
//! full comparison settles collisions.
class NameList {
public:
    explicit NameList(QStringList& names)
        : m_names{names} {
        m_names.clear();
    }

    //! Appends name unless the list already holds it; true when appended.
    bool add(QString name) {
        if ((m_names.size() + 1) * 2 > qsizetype(m_slots.size()))
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash(name) & mask;; i = (i + 1) & mask) {
            const qsizetype slot = m_slots[i];
            if (slot == 0) {
                m_names.append(std::move(name));
                m_slots[i] = m_names.size();
                return true;
            }
            if (sameName(m_names[slot - 1], name))
                return false;
        }
    }

private:
    [[nodiscard]] static std::size_t hash(QStringView name) noexcept { return foldedHash(name); }

    void grow() {
        m_slots.assign(std::max<std::size_t>(64, m_slots.size() * 2), 0);
        const std::size_t mask = m_slots.size() - 1;
        for (qsizetype n = 0; n < m_names.size(); ++n) {
            std::size_t i = hash(m_names[n]) & mask;
            while (m_slots[i] != 0)
                i = (i + 1) & mask;
            m_slots[i] = n + 1;
        }
    }

    QStringList& m_names;
    std::vector<qsizetype> m_slots; // index + 1 into m_names, 0 when free
};

[[nodiscard]] qsizetype bomLength(Encoding encoding) noexcept {
    switch (encoding) {
    case Encoding::Utf8Bom:
        return 3;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        return 2;
    default:
        return 0;
    }
}

[[nodiscard]] QByteArray bom(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3);
    case Encoding::Utf16Le:
        return QByteArray("\xFF\xFE", 2);
    case Encoding::Utf16Be:
        return QByteArray("\xFE\xFF", 2);
    default:
        return {};
    }
}

//! Well-formed multi-byte UTF-8 sequences (counted by their continuation
//! bytes) and malformed sequences (each maximal ill-formed part counts once).
struct Utf8Tally {
    qsizetype continuation{0};
    qsizetype malformed{0};
};

[[nodiscard]] Utf8Tally tallyUtf8(QByteArrayView bytes) noexcept {
    Utf8Tally tally;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        // Most of a file is ASCII: skip it eight bytes at a time.
        quint64 word;
        if (i + 8 <= size &&
            (std::memcpy(&word, bytes.data() + i, 8), word & 0x8080808080808080ull) == 0) {
            i += 8;
            continue;
        }
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80; // bounds of the second byte; later ones are 80..BF
        uchar high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            ++tally.malformed;
            ++i;
            continue;
        }
        int k = 1;
        for (; k < length && i + k < size; ++k) {
            const uchar next = uchar(bytes[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                break;
        }
        if (k == length)
            tally.continuation += length - 1;
        else
            ++tally.malformed;
        i += k;
    }
    return tally;
}

//! The encoding by the byte-order mark. Without one, UTF-8 when the bytes are
//! valid UTF-8 or when well-formed UTF-8 outweighs the malformed bytes more
//! than four to one (one stray byte does not make a UTF-8 file GB18030);
//! otherwise GB18030. In GB18030 text well-formed UTF-8 turns up by chance,
//! mostly in two-byte pieces beside malformed ones: at four to one a short
//! GB18030 text is taken for UTF-8 no more often than by validity alone.
[[nodiscard]] Encoding detectEncoding(QByteArrayView bytes) noexcept {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16Le;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16Be;
    if (bytes.isValidUtf8())
        return Encoding::Utf8;
    const Utf8Tally tally = tallyUtf8(bytes);
    return tally.continuation > 4 * tally.malformed ? Encoding::Utf8 : Encoding::Gb18030;
}

[[nodiscard]] bool isUtf16(Encoding encoding) noexcept {
    return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
}

//! The size of the text of a file: a UTF-16 file of odd length ends in a
//! stray byte that belongs to no character.
[[nodiscard]] qsizetype textSize(QByteArrayView bytes, Encoding encoding) noexcept {
    if (isUtf16(encoding) && bytes.size() % 2 != 0)
        return bytes.size() - 1;
    return bytes.size();
}

#ifdef Q_OS_UNIX

//! Opens a regular file for reading and fills st. Opened without blocking
//! (a FIFO would wait for a writer) and checked on the open descriptor, so
//! nothing can be swapped in between the check and the read. Anything but a
//! regular file gives a closed descriptor with errno EINVAL; an absent file
//! one with errno ENOENT.
[[nodiscard]] UniqueFd openRegularFile(const QByteArray& path, struct stat& st) {
    UniqueFd fd{::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (!fd.isOpen())
        return fd;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fd.Close();
        errno = EINVAL;
    }
    return fd;
}

//! Reads to the end straight into bytes; sizeHint is the size fstat gave
//! (the file may still grow, or be a file whose size reads as 0).
[[nodiscard]] bool readAll(int fd, qsizetype sizeHint, QByteArray& bytes) {
    bytes.resize(std::max<qsizetype>(sizeHint + 1, 4096));
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, std::size_t(bytes.size() - used));
        if (n == 0) {
            bytes.truncate(used);
            return true;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return false;
        }
        used += n;
    }
}

//! The bytes of a regular file; nothing for anything else or on an error,
//! and absent set when there is nothing under the name.
[[nodiscard]] std::optional<QByteArray> readRegularFile(const QString& path, bool& absent) {
    struct stat st {};
    const UniqueFd fd = openRegularFile(QFile::encodeName(path), st);
    absent = !fd.isOpen() && errno == ENOENT;
    QByteArray bytes;
    if (!fd.isOpen() || !readAll(fd.get(), qsizetype(st.st_size), bytes))
        return std::nullopt;
    return bytes;
}

#else

[[nodiscard]] std::optional<QByteArray> ReadRegularFile(const QString& path, bool& absent) {
    const QFileInfo info(path);
    absent = !info.exists() && !info.isSymLink();
    if (!info.isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return std::nullopt;
    return file.readAll();
}

#endif

//! The index of the first "\n" or "\r" in data[from, size), else size: one
//! pass over the bytes, sixteen at a time where SSE2 is at hand.
[[nodiscard]] qsizetype findLineBreak(const char* data, qsizetype from, qsizetype size) noexcept {
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr)));
        if (mask != 0)
            return i + std::countr_zero(unsigned(mask));
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == '\n' || data[i] == '\r')
            return i;
    }
    return size;
}

//! A name asked for, with its ASCII bytes when it is all ASCII, so that the
//! common case compares bytes without decoding them.
struct WantedName {
    explicit WantedName(const QString& name)
        : text{trimmed(QStringView(name)).toString()}
        , isAscii{::isAscii(QStringView(text))}
        , ascii{isAscii ? text.toLatin1() : QByteArray()} {}

    QString text;
    bool isAscii{false};
    QByteArray ascii;
};

//! A file's text for reading, kept as UTF-8 or GB18030 bytes (a UTF-16 file
//! is converted to UTF-8) and scanned line by line: only the names and the
//! value that a read needs are ever decoded. An absent file, and anything
//! that is not a regular file, reads as empty.
class ReadText {
public:
    explicit ReadText(const QString& path) {
        bool absent = false;
        std::optional<QByteArray> bytes = readRegularFile(path, absent);
        if (!bytes) {
            m_state = absent ? TIniFile::ReadState::Absent : TIniFile::ReadState::Unreadable;
            if (!absent)
                qCInfo(lcCore).noquote()
                    << "Read as empty:" << path << "is no regular file that can be read";
            return;
        }
        take(std::move(*bytes));
    }
    //! The whole of a file that was read.
    explicit ReadText(QByteArray bytes) { take(std::move(bytes)); }
    //! A piece of a file: whole lines in the file's encoding (not UTF-16).
    ReadText(QByteArray piece, bool gb18030)
        : m_bytes{std::move(piece)}
        , m_gb18030{gb18030}
        , m_state{TIniFile::ReadState::Read} {}

    //! Where the text starts (after a UTF-8 byte-order mark).
    [[nodiscard]] qsizetype start() const noexcept { return m_start; }
    [[nodiscard]] const QByteArray& bytes() const noexcept { return m_bytes; }
    [[nodiscard]] bool isGb18030() const noexcept { return m_gb18030; }
    //! True when the bytes are not the file's own (a UTF-16 file, held as UTF-8).
    [[nodiscard]] bool isConverted() const noexcept { return m_converted; }

private:
    void take(QByteArray bytes) {
        m_state = TIniFile::ReadState::Read;
        m_bytes = std::move(bytes);
        const Encoding encoding = detectEncoding(m_bytes);
        if (isUtf16(encoding)) {
            QStringDecoder decoder(encoding == Encoding::Utf16Le ? QStringConverter::Utf16LE
                                                                 : QStringConverter::Utf16BE,
                                   KeepEveryCharacter);
            const qsizetype size = textSize(m_bytes, encoding);
            m_bytes = QString(decoder.decode(QByteArrayView(m_bytes).sliced(2, size - 2))).toUtf8();
            m_converted = true;
        } else if (encoding == Encoding::Utf8Bom) {
            m_start = 3;
        }
        m_gb18030 = encoding == Encoding::Gb18030;
    }

public:
    //! Calls f(line) for every line, without its line break (CR LF, LF or a
    //! lone CR); f returns false to stop. With from and to, for the lines
    //! in that byte range only (from at the start of a line).
    template <typename F> void forEachLine(F&& f, qsizetype from = -1, qsizetype to = -1) const {
        const char* const data = m_bytes.constData();
        const qsizetype size = to < 0 ? m_bytes.size() : std::min(to, m_bytes.size());
        qsizetype pos = from < 0 ? m_start : from;
        while (pos < size) {
            const qsizetype end = findLineBreak(data, pos, size);
            if (!f(QByteArrayView(data + pos, end - pos)))
                return;
            pos = end + (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
        }
    }

    [[nodiscard]] TIniFile::ReadState state() const noexcept { return m_state; }

    [[nodiscard]] ParsedLine<QByteArrayView> parse(QByteArrayView line) const noexcept {
        return parseLine(line, m_gb18030);
    }

    [[nodiscard]] QString decode(QByteArrayView bytes) const {
        if (isAscii(bytes))
            return QString::fromLatin1(bytes);
        if (!m_gb18030) {
            if (!m_utf8Decoder)
                m_utf8Decoder.emplace(QStringConverter::Utf8, KeepEveryCharacter);
            return m_utf8Decoder->decode(bytes);
        }
        if (!m_gbDecoder)
            m_gbDecoder.emplace(Gb18030Name, KeepEveryCharacter);
        if (!m_gbDecoder->isValid())
            return QString::fromLatin1(bytes); // Qt without ICU: ASCII stays readable
        return decodeGb18030(*m_gbDecoder, bytes);
    }

    [[nodiscard]] bool matches(QByteArrayView name, const WantedName& wanted) const {
        if (wanted.isAscii && isAscii(name))
            return name.size() == wanted.ascii.size() &&
                   qstrnicmp(name.data(), name.size(), wanted.ascii.constData(),
                             wanted.ascii.size()) == 0;
        return sameName(decode(name), wanted.text);
    }

private:
    QByteArray m_bytes;
    qsizetype m_start{0};
    bool m_gb18030{false};
    bool m_converted{false};
    TIniFile::ReadState m_state{TIniFile::ReadState::Absent};
    mutable std::optional<QStringDecoder> m_utf8Decoder;
    mutable std::optional<QStringDecoder> m_gbDecoder;
};

//! Decoder and encoder for the pieces of one file; Stateless so that every
//! piece stands alone and no BOM is added or swallowed.
class Codec {
public:
    explicit Codec(Encoding encoding)
        : m_decoder{name(encoding), KeepEveryCharacter}
        , m_encoder{name(encoding), QStringConverter::Flag::Stateless}
        , m_gb18030{encoding == Encoding::Gb18030} {}

    [[nodiscard]] bool isValid() const { return m_decoder.isValid() && m_encoder.isValid(); }
    [[nodiscard]] QString decode(QByteArrayView bytes) {
        return m_gb18030 ? decodeGb18030(m_decoder, bytes) : m_decoder.decode(bytes);
    }
    [[nodiscard]] QByteArray encode(QStringView text) { return m_encoder.encode(text); }

private:
    [[nodiscard]] static const char* name(Encoding encoding) noexcept {
        switch (encoding) {
        case Encoding::Utf16Le:
            return "UTF-16LE";
        case Encoding::Utf16Be:
            return "UTF-16BE";
        case Encoding::Gb18030:
            return Gb18030Name;
        default:
            return "UTF-8";
        }
    }

    QStringDecoder m_decoder;
    QStringEncoder m_encoder;
    bool m_gb18030;
};

//! Byte offsets of one line of a file: content [begin, contentEnd), then its
//! line break ("\r\n", "\n" or "\r", in the file's encoding) up to end.
struct RawLine {
    qsizetype begin{0};
    qsizetype contentEnd{0};
    qsizetype end{0};
};

//! Names and values that would break the line structure lose their line breaks.
[[nodiscard]] QString oneLine(QStringView text) {
    QString result = text.toString();
    for (QChar& c : result) {
        if (c == u'\n' || c == u'\r')
            c = u' ';
    }
    return result;
}

//! A file's bytes taken apart into lines without decoding them, so that a
//! write can splice new lines in and leave every other byte as it was.
class RawDocument {
public:
    RawDocument(QByteArray bytes, Encoding encoding)
        : m_bytes{std::move(bytes)}
        , m_encoding{encoding}
        , m_codec{encoding} {
        // A stray last byte of a UTF-16 file would misalign all that a write
        // adds after it; it belongs to no character, so it goes.
        m_bytes.truncate(textSize(m_bytes, m_encoding));
        split();
    }

    [[nodiscard]] bool canEncode() const { return m_codec.isValid(); }

    //! Sets the key's value (in place, or appended to its section, or in a new
    //! section at the end). False when the file already says exactly that.
    bool write(const QString& section, const QString& ident, const QString& value) {
        const Found found = find(section, ident);
        if (found.key >= 0) {
            const RawLine& line = m_lines[found.key];
            const QByteArray content = m_codec.encode(found.keyName + u'=' + value);
            if (QByteArrayView(m_bytes).sliced(line.begin, line.contentEnd - line.begin) == content)
                return false;
            m_bytes.replace(line.begin, line.contentEnd - line.begin, content);
            return true;
        }
        const QByteArray eol = lineBreak();
        const QByteArray keyLine = m_codec.encode(ident + u'=' + value);
        if (found.section >= 0) {
            const RawLine& after = m_lines[found.lastKey];
            if (after.end == after.contentEnd) // last line of the file, no line break
                m_bytes.insert(after.end, eol + keyLine);
            else
                m_bytes.insert(after.end, keyLine + eol);
            return true;
        }
        if (m_bytes.size() == 0)
            m_bytes = bom(m_encoding);
        else if (!m_lines.empty() && m_lines.back().end == m_lines.back().contentEnd)
            m_bytes.append(eol);
        m_bytes.append(m_codec.encode(u'[' + section + u']') + eol + keyLine + eol);
        return true;
    }

    //! Adds value under ident, or, when the section has that key already,
    //! under the first of ident-2, ident-3... that it lacks. Returns the key.
    QString add(const QString& section, const QString& ident, const QString& value) {
        QStringList keys;
        NameList names(keys);
        const WantedName wanted(section);
        bool inside = false;
        for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
            if (!inside && !maySection(i))
                continue;
            const LineName line = nameOf(i);
            if (line.kind == LineKind::Section) {
                if (inside)
                    break;
                inside = is(line, wanted);
            } else if (line.kind == LineKind::Key && inside) {
                names.add(textOf(line));
            }
        }
        QString key = ident;
        for (int n = 2; !names.add(key); ++n)
            key = ident + u'-' + QString::number(n);
        write(section, key, value);
        return key;
    }

    //! Removes the key's line. False when there is no such key.
    bool Delete(QStringView section, QStringView ident) {
        const Found found = find(section, ident);
        if (found.key < 0)
            return false;
        const RawLine& line = m_lines[found.key];
        m_bytes.remove(line.begin, line.end - line.begin);
        return true;
    }

    [[nodiscard]] const QByteArray& bytes() const noexcept { return m_bytes; }

    //! The bytes of a file holding sections alone, in this file's encoding
    //! (its byte-order mark included) and line break.
    [[nodiscard]] QByteArray replaced(const QList<TIniFile::Section>& sections) {
        const QByteArray eol = lineBreak();
        QByteArray bytes = bom(m_encoding);
        for (const TIniFile::Section& section : sections) {
            bytes += m_codec.encode(
                u"["_qs + trimmed(QStringView(oneLine(section.name))).toString() + u"]"_qs);
            bytes += eol;
            for (qsizetype i = 0; i < section.keys.size(); ++i) {
                const QString key = trimmed(QStringView(oneLine(section.keys[i]))).toString();
                const QString value =
                    i < section.values.size() ? oneLine(section.values[i]) : QString();
                bytes += m_codec.encode(key + u'=' + value);
                bytes += eol;
            }
        }
        return bytes;
    }

private:
    struct Found {
        qsizetype section{-1};
        qsizetype lastKey{-1}; // last key line of the section, else the section's line
        qsizetype key{-1};
        QString keyName; // the key's name as the file spells it
    };

    [[nodiscard]] Found find(QStringView section, QStringView ident) {
        Found found;
        const WantedName wantedSection(section.toString());
        const WantedName wantedKey(ident.toString());
        for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
            if (found.section < 0 && !maySection(i))
                continue;
            const LineName line = nameOf(i);
            if (line.kind == LineKind::Section) {
                if (found.section >= 0)
                    break;
                if (is(line, wantedSection))
                    found.section = found.lastKey = i;
            } else if (line.kind == LineKind::Key && found.section >= 0) {
                found.lastKey = i;
                if (is(line, wantedKey)) {
                    found.key = i;
                    found.keyName = textOf(line);
                    break;
                }
            }
        }
        return found;
    }

    //! A line's kind and name: the name's bytes in the one-byte encodings
    //! (decoded only where a name must be), the decoded name in UTF-16.
    struct LineName {
        LineKind kind{LineKind::Other};
        QByteArrayView bytes;
        QString text;
    };

    [[nodiscard]] QByteArrayView content(qsizetype i) const {
        const RawLine& line = m_lines[i];
        return QByteArrayView(m_bytes).sliced(line.begin, line.contentEnd - line.begin);
    }

    //! False only for a line that cannot be a section line: a cheap test.
    [[nodiscard]] bool maySection(qsizetype i) const {
        return unitSize() != 1 || mayBeSection(content(i));
    }

    [[nodiscard]] LineName nameOf(qsizetype i) {
        if (unitSize() == 1) {
            const ParsedLine line = parseLine(content(i), m_encoding == Encoding::Gb18030);
            return {line.kind, line.name, {}};
        }
        const QString lineText = text(m_lines[i]);
        const ParsedLine line = parseLine(QStringView(lineText));
        return {line.kind, {}, line.name.toString()};
    }

    [[nodiscard]] bool is(const LineName& line, const WantedName& wanted) {
        if (unitSize() != 1)
            return sameName(line.text, wanted.text);
        if (wanted.isAscii && isAscii(line.bytes))
            return line.bytes.size() == wanted.ascii.size() &&
                   qstrnicmp(line.bytes.data(), line.bytes.size(), wanted.ascii.constData(),
                             wanted.ascii.size()) == 0;
        return sameName(m_codec.decode(line.bytes), wanted.text);
    }

    [[nodiscard]] QString textOf(const LineName& line) {
        return unitSize() == 1 ? m_codec.decode(line.bytes) : line.text;
    }

    [[nodiscard]] int unitSize() const noexcept {
        return m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be ? 2 : 1;
    }

    [[nodiscard]] bool isUnit(qsizetype at, char c) const noexcept {
        switch (m_encoding) {
        case Encoding::Utf16Le:
            return m_bytes[at] == c && m_bytes[at + 1] == 0;
        case Encoding::Utf16Be:
            return m_bytes[at] == 0 && m_bytes[at + 1] == c;
        default:
            return m_bytes[at] == c;
        }
    }

    [[nodiscard]] QString text(const RawLine& line) {
        return m_codec.decode(
            QByteArrayView(m_bytes).sliced(line.begin, line.contentEnd - line.begin));
    }

    // "\n" and "\r" are one byte (or one UTF-16 unit) that never occurs inside
    // a multi-byte character of these encodings, so lines split on bytes.
    void split() {
        const int unit = unitSize();
        const qsizetype size = m_bytes.size();
        qsizetype begin = std::min(bomLength(m_encoding), size);
        qsizetype pos = begin;
        if (unit == 1) {
            const char* const data = m_bytes.constData();
            while (pos < size) {
                const qsizetype at = findLineBreak(data, pos, size);
                if (at == size)
                    break;
                qsizetype end = at + 1;
                if (data[at] == '\r' && end < size && data[end] == '\n')
                    ++end;
                m_lines.push_back({begin, at, end});
                begin = pos = end;
            }
            if (begin < size)
                m_lines.push_back({begin, size, size});
            return;
        }
        while (pos < size) {
            const bool cr = isUnit(pos, '\r');
            if (!cr && !isUnit(pos, '\n')) {
                pos += unit;
                continue;
            }
            qsizetype end = pos + unit;
            if (cr && end < size && isUnit(end, '\n'))
                end += unit;
            m_lines.push_back({begin, pos, end});
            begin = pos = end;
        }
        if (begin < size)
            m_lines.push_back({begin, size, size});
    }

    //! The file's own line break (that of its first line), else the platform's.
    [[nodiscard]] QByteArray lineBreak() {
        for (const RawLine& line : m_lines) {
            if (line.end > line.contentEnd)
                return m_bytes.mid(line.contentEnd, line.end - line.contentEnd);
        }
#ifdef Q_OS_WIN
        return m_codec.encode(u"\r\n");
#else
        return m_codec.encode(u"\n");
#endif
    }

    QByteArray m_bytes;
    Encoding m_encoding{Encoding::Utf8};
    Codec m_codec;
    std::vector<RawLine> m_lines;
};

//! Edits a file's bytes; nullopt when nothing changes. Missing file: empty bytes.
using Edit = std::function<std::optional<QByteArray>(const QByteArray& old)>;

#ifdef Q_OS_UNIX

//! Removes the temporary file unless the write went through.
class TempFileGuard {
public:
    explicit TempFileGuard(QByteArray path)
        : m_path{std::move(path)} {}
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    ~TempFileGuard() {
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    void release() noexcept { m_path.clear(); }

private:
    QByteArray m_path;
};

//! No write bit for anyone counts as read-only (the read-only attribute of
//! Windows), for root too; beyond that the caller's real access rights rule.
[[nodiscard]] bool isWritable(const QByteArray& path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && ::access(path.constData(), W_OK) == 0;
}

[[nodiscard]] bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

//! Where a write of a path goes: through a link to its file rather than
//! replacing the link.
struct WriteTarget {
    QByteArray path;
    QByteArray folder;
    QByteArray baseName;
};

[[nodiscard]] WriteTarget resolveWriteTarget(const QString& path) {
    WriteTarget target;
    target.path = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(target.path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(target.path.constData(), nullptr)) {
            target.path = real;
            std::free(real);
        }
    }
    const qsizetype slash = target.path.lastIndexOf('/');
    target.folder = slash < 0 ? QByteArray(".") : target.path.left(std::max<qsizetype>(slash, 1));
    target.baseName = target.path.mid(slash + 1);
    return target;
}

//! Our temporary files are ".<name>.tmp<pid>" beside the file: hidden, named
//! after the file they replace and the process that writes them, so that a
//! dead writer's can be told from a live one's.
[[nodiscard]] QByteArray tempPrefix(const QByteArray& baseName) {
    return '.' + baseName + ".tmp";
}

//! The writer's pid in a name of our temporary files, else 0.
[[nodiscard]] pid_t tempWriter(QByteArrayView name, const QByteArray& prefix) noexcept {
    if (!name.startsWith(prefix))
        return 0;
    const QByteArrayView digits = name.sliced(prefix.size());
    if (digits.isEmpty() || digits.size() > 9 || digits.front() == '0')
        return 0;
    pid_t pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

//! Read-modify-write under the folder's lock (readers need no lock because
//! the rename is atomic). The old file is read only when it is a regular
//! file. The new content goes to a temporary file in the same folder, which
//! takes the old file's owner and mode, is flushed to disk and renamed over
//! the old file; then the folder is flushed. False when the file cannot be
//! written; the old file is then untouched.
[[nodiscard]] bool rewrite(const QString& path, const Edit& edit) {
    const WriteTarget target = resolveWriteTarget(path);
    struct stat folderStat {};
    if (::stat(target.folder.constData(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode) ||
        !isWritable(target.folder, folderStat))
        return false;
    // Every writer of the folder's INI files holds its lock for the whole
    // read-modify-write; a folder that cannot be opened is written unlocked
    // (and the write says why it failed).
    FileLock lock(target.folder, FileLock::Target::Folder);
    (void)lock.lock();

    QByteArray old;
    struct stat fileStat {};
    const UniqueFd in = openRegularFile(target.path, fileStat);
    const bool exists = in.isOpen();
    if (exists) {
        if (!isWritable(target.path, fileStat) ||
            !readAll(in.get(), qsizetype(fileStat.st_size), old))
            return false;
    } else if (errno != ENOENT) {
        return false; // a folder, FIFO, device... in the file's place, or no access
    }

    const std::optional<QByteArray> updated = edit(old);
    if (!updated)
        return true;

    // A file of this name can only be a dead process's that had our pid.
    const QByteArray temp =
        target.folder + '/' + tempPrefix(target.baseName) + QByteArray::number(::getpid());
    ::unlink(temp.constData());
    UniqueFd out{
        ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)};
    if (!out.isOpen())
        return false;
    TempFileGuard guard{temp};
    if (exists) {
        if (::fchown(out.get(), fileStat.st_uid, fileStat.st_gid) != 0) {
            // Only root may give the file away; the mode is what matters.
        }
        if (::fchmod(out.get(), fileStat.st_mode & 07777) != 0)
            return false;
    }
    if (!writeAll(out.get(), *updated) || ::fsync(out.get()) != 0 || !out.Close())
        return false;
    if (::rename(temp.constData(), target.path.constData()) != 0)
        return false;
    guard.release();
    // The rename reaches the disk with the folder.
    if (lock.isLocked()) {
        ::fsync(lock.fd());
    } else if (const UniqueFd folder{
                   ::open(target.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
               folder.isOpen()) {
        ::fsync(folder.get());
    }
    return true;
}

//! Under the folder's lock no writer of ours is between writing and renaming,
//! except one that could not take the lock: a temporary file whose writer
//! is gone (or had our pid, which is not writing now) is a left-over. While
//! another process holds the lock nothing is done, rather than wait for it.
void removeStaleTemporaries(const QString& path) {
    const WriteTarget target = resolveWriteTarget(path);
    FileLock lock(target.folder, FileLock::Target::Folder);
    if (lock.tryLock() != FileLock::Result::Locked)
        return;
    const int listFd = ::openat(lock.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    struct CloseDir {
        void operator()(DIR* d) const noexcept { ::closedir(d); }
    };
    const std::unique_ptr<DIR, CloseDir> dir{::fdopendir(listFd)};
    if (!dir) {
        ::close(listFd);
        return;
    }
    const QByteArray prefix = tempPrefix(target.baseName);
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir.get())) {
        const pid_t writer = tempWriter(entry->d_name, prefix);
        if (writer <= 0)
            continue;
        if (writer == self || (::kill(writer, 0) != 0 && errno == ESRCH))
            ::unlinkat(lock.fd(), entry->d_name, 0);
    }
}

#else

//! Windows: a lock file beside the INI file serialises writers; QSaveFile
//! writes a temporary file, flushes it and replaces the old file.
[[nodiscard]] bool Rewrite(const QString& path, const Edit& edit) {
    const QFileInfo info(path);
    if (!info.dir().exists())
        return false;
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        return false;
    QByteArray old;
    if (info.exists()) {
        if (!info.isFile() || !info.isWritable())
            return false;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        old = in.readAll();
    }
    const std::optional<QByteArray> updated = edit(old);
    if (!updated)
        return true;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(*updated) != updated->size())
        return false;
    return out.commit();
}

//! QSaveFile cleans up after itself unless the process dies; its temporary
//! names carry no writer, so nothing is removed here.
void RemoveStaleTemporaries(const QString&) {}

#endif

//! Runs an edit of the file's text with its encoding kept. False when the
//! file cannot be written.
[[nodiscard]] bool rewriteText(const QString& path,
                               const std::function<bool(RawDocument&)>& change) {
    bool encodable = true;
    const bool written = rewrite(path, [&](const QByteArray& old) -> std::optional<QByteArray> {
        const Encoding encoding = old.isEmpty() ? Encoding::Utf8 : detectEncoding(old);
        RawDocument document(old, encoding);
        if (!document.canEncode()) {
            encodable = false;
            return std::nullopt;
        }
        if (!change(document))
            return std::nullopt;
        return document.bytes();
    });
    return written && encodable;
}

//! A stored value as it reads back: without one matching pair of enclosing
//! quotes, cut to MaxValueLength characters.
[[nodiscard]] QString readBackValue(QString value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    value.truncate(MaxValueLength);
    return value;
}

//! Calls onKey with each key line of the first section named section, in
//! file order, until onKey returns false.
template <typename OnKey>
void forEachKeyIn(const ReadText& text, const QString& section, OnKey onKey) {
    const WantedName wanted(section);
    bool inside = false;
    text.forEachLine([&](QByteArrayView line) {
        if (!inside && !mayBeSection(line))
            return true;
        const ParsedLine parsed = text.parse(line);
        if (parsed.kind == LineKind::Section) {
            if (inside)
                return false;
            inside = text.matches(parsed.name, wanted);
            return true;
        }
        return !inside || parsed.kind != LineKind::Key || onKey(parsed);
    });
}

[[nodiscard]] QString fileSystemPath(const QString& fileName) {
    return QFileInfo(Paths::toFileSystem(fileName)).absoluteFilePath();
}

} // namespace

TIniFile::TIniFile(QString fileName)
    : m_fileName{std::move(fileName)} {}

void TIniFile::ReadSections(QStringList& strings) const {
    NameList names(strings);
    const ReadText text(fileSystemPath(m_fileName));
    text.forEachLine([&](QByteArrayView line) {
        if (mayBeSection(line)) {
            const ParsedLine parsed = text.parse(line);
            if (parsed.kind == LineKind::Section)
                names.add(text.decode(parsed.name));
        }
        return true;
    });
}

void TIniFile::ReadSection(const QString& section, QStringList& strings) const {
    NameList names(strings);
    const ReadText text(fileSystemPath(m_fileName));
    forEachKeyIn(text, section, [&](const auto& key) {
        names.add(text.decode(key.name));
        return true;
    });
}

QString TIniFile::ReadString(const QString& section, const QString& ident,
                             const QString& defaultValue) const {
    const ReadText text(fileSystemPath(m_fileName));
    const WantedName wantedKey(ident);
    std::optional<QByteArrayView> found;
    forEachKeyIn(text, section, [&](const auto& key) {
        if (!text.matches(key.name, wantedKey))
            return true;
        found = key.value;
        return false;
    });
    if (!found)
        return defaultValue;
    return readBackValue(text.decode(*found));
}

void TIniFile::readSectionValues(const QString& section, QStringList& keys,
                                 QStringList& values) const {
    NameList names(keys);
    values.clear();
    const ReadText text(fileSystemPath(m_fileName));
    forEachKeyIn(text, section, [&](const auto& key) {
        if (names.add(text.decode(key.name)))
            values.append(readBackValue(text.decode(key.value)));
        return true;
    });
}

namespace {

//! Walks what ReadAll lists: onSection(name) for the first section of each
//! name, then onKey(section, key, value) for the first key of each name
//! within it, in file order.
template <typename OnSection, typename OnKey>
void walkEntries(const ReadText& text, OnSection onSection, OnKey onKey) {
    QStringList sectionNames;
    NameList names(sectionNames);
    QStringList sectionKeys;
    std::optional<NameList> keys;
    text.forEachLine([&](QByteArrayView line) {
        if (!keys && !mayBeSection(line))
            return true;
        const ParsedLine parsed = text.parse(line);
        if (parsed.kind == LineKind::Section) {
            keys.reset();
            // A repeated section is hidden behind its first occurrence.
            if (names.add(text.decode(parsed.name))) {
                onSection(sectionNames.back());
                keys.emplace(sectionKeys);
            }
        } else if (parsed.kind == LineKind::Key && keys && keys->add(text.decode(parsed.name))) {
            onKey(sectionNames.back(), sectionKeys.back(),
                  readBackValue(text.decode(parsed.value)));
        }
        return true;
    });
}

} // namespace

QList<TIniFile::Section> TIniFile::readAll(ReadState* state) const {
    QList<Section> sections;
    const ReadText text(fileSystemPath(m_fileName));
    if (state)
        *state = text.state();
    walkEntries(
        text,
        [&](const QString& name) {
            sections.append({name, {}, {}});
        },
        [&](const QString&, const QString& key, const QString& value) {
            sections.back().keys.append(key);
            sections.back().values.append(value);
        });
    return sections;
}

void TIniFile::forEachEntry(const std::function<void(const QString& section, const QString& key,
                                                     const QString& value)>& onEntry,
                            ReadState* state) const {
    const ReadText text(fileSystemPath(m_fileName));
    if (state)
        *state = text.state();
    walkEntries(
        text, [](const QString&) {}, onEntry);
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    const QString path = fileSystemPath(m_fileName);
    const QString sectionName = trimmed(QStringView(oneLine(section))).toString();
    const QString keyName = trimmed(QStringView(oneLine(ident))).toString();
    const QString text = oneLine(value);
    const bool written = rewriteText(
        path, [&](RawDocument& document) { return document.write(sectionName, keyName, text); });
    if (!written)
        throw writeError();
}

QString TIniFile::addString(const QString& section, const QString& ident, const QString& value) {
    const QString path = fileSystemPath(m_fileName);
    const QString sectionName = trimmed(QStringView(oneLine(section))).toString();
    const QString keyName = trimmed(QStringView(oneLine(ident))).toString();
    const QString text = oneLine(value);
    QString added;
    const bool written = rewriteText(path, [&](RawDocument& document) {
        added = document.add(sectionName, keyName, text);
        return true;
    });
    if (!written)
        throw writeError();
    return added;
}

void TIniFile::writeAll(const QList<Section>& sections) {
    bool encodable = true;
    const bool written = rewrite(
        fileSystemPath(m_fileName), [&](const QByteArray& old) -> std::optional<QByteArray> {
            const Encoding encoding = old.isEmpty() ? Encoding::Utf8 : detectEncoding(old);
            RawDocument document(old, encoding);
            if (!document.canEncode()) {
                encodable = false;
                return std::nullopt;
            }
            QByteArray bytes = document.replaced(sections);
            if (bytes == old && !old.isEmpty())
                return std::nullopt;
            return bytes;
        });
    if (!written || !encodable)
        throw writeError();
}

EIniFileException TIniFile::writeError() const {
    return EIniFileException(QCoreApplication::translate("TIniFile", "无法写入文件 %1")
                                 .arg(QDir::toNativeSeparators(fileSystemPath(m_fileName))));
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
    try {
        const QString sectionName = trimmed(QStringView(section)).toString();
        const QString keyName = trimmed(QStringView(ident)).toString();
        if (!rewriteText(fileSystemPath(m_fileName), [&](RawDocument& document) {
                return document.Delete(sectionName, keyName);
            }))
            qCInfo(lcCore).noquote() << u"DeleteKey: ["_qs + section + u']' << ident
                                     << "not deleted:" << writeError().message();
    } catch (const std::exception& e) {
        // A failed delete passes silently.
        qCInfo(lcCore).noquote() << u"DeleteKey: ["_qs + section + u']' << ident
                                 << "not deleted:" << e.what();
    }
}

void TIniFile::removeStaleTemporaries() {
    ::removeStaleTemporaries(fileSystemPath(m_fileName));
}

// IniSectionIndex

class IniSectionIndex::Data {
public:
    TIniFile::ReadState state{TIniFile::ReadState::Absent};
    bool built{false};
#ifdef Q_OS_UNIX
    //! What the file under the name was at the last Refresh (valid with haveIdentity).
    struct Identity {
        dev_t device{};
        ino_t inode{};
        off_t size{};
        timespec modified{};
        timespec changed{};
        bool operator==(const Identity& o) const noexcept {
            return device == o.device && inode == o.inode && size == o.size &&
                   modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
                   changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
        }
        static Identity of(const struct stat& st) noexcept {
            return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
        }
    };
    bool haveIdentity{false};
    Identity identity;
    //! The file's path, from which ranges are read while it is the file indexed.
    QByteArray path;
#endif
    //! The whole text, where it is not read from the file (UTF-16).
    std::optional<ReadText> text;
    bool gb18030{false};
    qsizetype end{0};
    std::vector<qsizetype> offsets;  //!< of the section lines, in file order
    std::vector<std::size_t> hashes; //!< FoldedHash of their names
    std::vector<quint32> table;      //!< index + 1 into offsets by hash; 0 when free

    void clear() {
        text.reset();
        offsets.clear();
        hashes.clear();
        table.clear();
        end = 0;
    }

    //! Indexes the section lines of the whole text; keeps the text when it
    //! is not the file's own bytes, or when keep says so.
    void index(ReadText whole, bool keep) {
        const char* const data = whole.bytes().constData();
        whole.forEachLine([&](QByteArrayView line) {
            if (!mayBeSection(line))
                return true;
            const ParsedLine parsed = whole.parse(line);
            if (parsed.kind != LineKind::Section)
                return true;
            offsets.push_back(line.data() - data);
            hashes.push_back(isAscii(parsed.name)
                                 ? foldedHash(parsed.name)
                                 : foldedHash(QStringView(whole.decode(parsed.name))));
            return true;
        });
        end = whole.bytes().size();
        gb18030 = whole.isGb18030();
        std::size_t slots = 16;
        while (slots < offsets.size() * 2)
            slots *= 2;
        table.assign(slots, 0);
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            std::size_t slot = hashes[i] & (slots - 1);
            while (table[slot] != 0)
                slot = (slot + 1) & (slots - 1);
            table[slot] = quint32(i + 1);
        }
        if (keep || whole.isConverted())
            text.emplace(std::move(whole));
    }

    //! The lines of section line i, the section line first, as a piece of
    //! text; nothing when the file is no longer the one indexed.
    [[nodiscard]] std::optional<ReadText> piece(std::size_t i) const {
        const qsizetype from = offsets[i];
        const qsizetype to = i + 1 < offsets.size() ? offsets[i + 1] : end;
#ifdef Q_OS_UNIX
        if (!text) {
            struct stat st {};
            const UniqueFd fd = openRegularFile(path, st);
            if (!fd.isOpen() || !(Identity::of(st) == identity))
                return std::nullopt;
            QByteArray bytes(to - from, Qt::Uninitialized);
            qsizetype got = 0;
            while (got < bytes.size()) {
                const ssize_t n = ::pread(fd.get(), bytes.data() + got,
                                          std::size_t(bytes.size() - got), off_t(from + got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += n;
            }
            bytes.truncate(got);
            return ReadText(std::move(bytes), gb18030);
        }
#endif
        return ReadText(text->bytes().sliced(from, to - from), gb18030);
    }
};

IniSectionIndex::IniSectionIndex(QString fileName)
    : m_fileName{std::move(fileName)}
    , m_data{std::make_unique<Data>()} {}

IniSectionIndex::~IniSectionIndex() = default;

bool IniSectionIndex::refresh() {
    Data& d = *m_data;
    const QString path = fileSystemPath(m_fileName);
#ifdef Q_OS_UNIX
    const QByteArray encoded = QFile::encodeName(path);
    struct stat now {};
    const bool exists = ::stat(encoded.constData(), &now) == 0;
    if (d.built && exists == d.haveIdentity && (!exists || Data::Identity::of(now) == d.identity))
        return false;
    d.clear();
    d.built = true;
    d.haveIdentity = exists;
    if (exists)
        d.identity = Data::Identity::of(now);
    struct stat st {};
    UniqueFd fd = openRegularFile(encoded, st);
    QByteArray bytes;
    if (!fd.isOpen() || !readAll(fd.get(), qsizetype(st.st_size), bytes)) {
        d.state = !fd.isOpen() && errno == ENOENT ? TIniFile::ReadState::Absent
                                                  : TIniFile::ReadState::Unreadable;
        return true;
    }
    // What was read is what the next Refresh compares with.
    d.identity = Data::Identity::of(st);
    d.haveIdentity = true;
    d.path = encoded;
    d.state = TIniFile::ReadState::Read;
    d.index(ReadText(std::move(bytes)), false);
    return true;
#else
    d.Clear();
    d.built = true;
    bool absent = false;
    std::optional<QByteArray> bytes = ReadRegularFile(path, absent);
    if (!bytes) {
        d.state = absent ? TIniFile::ReadState::Absent : TIniFile::ReadState::Unreadable;
        return true;
    }
    d.state = TIniFile::ReadState::Read;
    d.Index(ReadText(std::move(*bytes)), true);
    return true;
#endif
}

TIniFile::ReadState IniSectionIndex::state() const noexcept {
    return m_data->state;
}

qsizetype IniSectionIndex::sectionCount() const noexcept {
    return qsizetype(m_data->offsets.size());
}

bool IniSectionIndex::readSectionValues(const QString& section, QStringList& keys,
                                        QStringList& values) {
    // A file changed since the last Refresh is indexed again, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool stale = false;
        const bool found = readSectionValues(section, keys, values, stale);
        if (!stale)
            return found;
        refresh();
    }
    return false;
}

bool IniSectionIndex::readSectionValues(const QString& section, QStringList& keys,
                                        QStringList& values, bool& stale) const {
    keys.clear();
    values.clear();
    const Data& d = *m_data;
    if (d.table.empty())
        return false;
    const WantedName wanted(section);
    const std::size_t hash = foldedHash(QStringView(wanted.text));
    const std::size_t mask = d.table.size() - 1;
    for (std::size_t slot = hash & mask; d.table[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t i = d.table[slot] - 1;
        if (d.hashes[i] != hash)
            continue;
        const std::optional<ReadText> piece = d.piece(i);
        if (!piece) {
            stale = true;
            return false;
        }
        bool first = true;
        bool found = false;
        NameList names(keys);
        piece->forEachLine([&](QByteArrayView line) {
            const ParsedLine parsed = piece->parse(line);
            if (first) {
                first = false;
                found = parsed.kind == LineKind::Section && piece->matches(parsed.name, wanted);
                return found;
            }
            if (parsed.kind == LineKind::Section)
                return false;
            if (parsed.kind == LineKind::Key && names.add(piece->decode(parsed.name)))
                values.append(readBackValue(piece->decode(parsed.value)));
            return true;
        });
        if (found)
            return true;
        keys.clear();
        values.clear();
    }
    return false;
}
