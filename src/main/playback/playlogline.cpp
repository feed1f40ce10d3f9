// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlogline.h"

#include "playlogtext.h"

#include <QRegularExpression>
#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <cmath>

namespace announcer {

namespace {

// Turns a play into its line of text and back. toText joins time, origin, outcome and file with
// tabs; fromUtf8 has PlayLogText split them again, and readFields undoes the two middle fields,
// taking marks off the ends until a plain table text is left. Both directions share the text
// tables, whose positions are the enum values, so a table and its enum must change together.
// Reading is strict: a field that fits no known form makes the whole line unread.
constexpr auto TimeFormat = u"yyyy-MM-dd HH:mm:ss";
constexpr QStringView LatePrefix = u"延迟播放，";
constexpr QStringView SpokenSuffix = u"（语音）";
constexpr QStringView ChimeSuffix = u"（提示音）";
//! A repeat's suffix, "（第2遍）": the count between the two.
constexpr QStringView PassOpen = u"（第";
constexpr QStringView PassClose = u"遍）";

// Built on first use, so it does not depend on the order in which other files' statics are set up.
// Changing a text here makes lines already written with the old one unreadable.
const std::array<QString, 7>& originTexts() {
    static const std::array<QString, 7> texts{
        u"定时"_qs, u"双击"_qs, u"语音"_qs, u"命令行"_qs, u"快捷键"_qs, u"媒体控制"_qs, u"遥控"_qs};
    return texts;
}

//! A peer as the origin field may hold it: an IPv4 or IPv6 address's
//! characters (with an IPv6 zone), nothing that would end the field or
//! read as its speech mark.
bool isPeerText(QStringView text) {
    // "fe80::1%eth0" passes; a space or a bracket does not, since readFields splits at the first
    // space and takes marks in brackets off the end.
    if (text.isEmpty() || text.size() > 64)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
               u == u'.' || u == u':' || u == u'%' || u == u'-' || u == u'_';
    });
}

const std::array<QString, 9>& outcomeTexts() {
    static const std::array<QString, 9> texts{u"已播放"_qs,   u"文件不存在"_qs, u"无法播放"_qs,
                                              u"延迟播放"_qs, u"错过"_qs,       u"被打断"_qs,
                                              u"已停止"_qs,   u"无声音输出"_qs, u"休息日"_qs};
    return texts;
}

// The outcomes that carry a duration in brackets. outcomeField and readFields both ask here, so
// what is written and what is expected agree.
bool tellsHeard(PlayOutcome outcome) {
    return outcome == PlayOutcome::Cut || outcome == PlayOutcome::Stopped;
}

bool tellsLate(PlayOutcome outcome) {
    return tellsHeard(outcome) || outcome == PlayOutcome::NoSoundOutput;
}

//! "1.2秒" under a minute, "2分05秒" from a minute on.
QString heardText(double seconds) {
    // Rounded to tenths before the form is chosen: 59.96 becomes 600 tenths and reads "1分00秒", not
    // "60.0秒".
    const qint64 tenths = std::llround(std::max(0.0, seconds) * 10);
    if (tenths < 600)
        return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10) + u'秒';
    // Rounds tenths to whole seconds, halves upwards: 125.4 is 1254 tenths, then 125 seconds,
    // "2分05秒".
    const qint64 whole = (tenths + 5) / 10;
    return QString::number(whole / 60) + u'分' +
           QString::number(whole % 60).rightJustified(2, u'0') + u'秒';
}

//! The seconds of a heardText, or nothing.
std::optional<double> readHeard(QStringView text) {
    // Groups 1 and 2 hold seconds and a tenth, groups 3 and 4 minutes and seconds; only one pair
    // is captured.
    static const QRegularExpression form(
        u"^(?:(\\d{1,5})\\.(\\d)|([1-9]\\d{0,5})分([0-5]\\d))秒$"_qs);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    if (match.hasCaptured(1)) {
        const int whole = match.capturedView(1).toInt();
        // heardText changes to minutes at 60 seconds, so "60.0秒" is not a text it writes.
        if (whole >= 60)
            return std::nullopt;
        return whole + match.capturedView(2).toInt() / 10.0;
    }
    return match.capturedView(3).toInt() * 60.0 + match.capturedView(4).toInt();
}

} // namespace

QString PlayLogLine::originText(PlayOrigin origin) {
    return originTexts().at(static_cast<std::size_t>(origin));
}

QString PlayLogLine::originField() const {
    QString text = originText(origin);
    // The server gives the address; anything else is not written as one.
    if (isPeerText(peer))
        text += u' ' + peer;
    // At most one mark is written, speech before chime before repeat. A pass of 1 gets none and so
    // reads back as 0.
    if (spoken && origin != PlayOrigin::Speech)
        text += SpokenSuffix;
    else if (chime)
        text += ChimeSuffix;
    else if (pass > 1)
        text += PassOpen % QString::number(pass) % PassClose;
    return text;
}

QString PlayLogLine::outcomeText(PlayOutcome outcome) {
    return outcomeTexts().at(static_cast<std::size_t>(outcome));
}

QString PlayLogLine::outcomeField() const {
    QString text = outcomeText(outcome);
    if (tellsHeard(outcome))
        text += u'（' + heardText(heard) + u'）';
    // For other outcomes the flag is left out; a late play heard to its end has an outcome of its
    // own, PlayedLate.
    if (late && tellsLate(outcome))
        text.prepend(LatePrefix);
    return text;
}

QString PlayLogLine::toText() const {
    QString name = file;
    // Changes a copy; the record's own file keeps its characters.
    for (QChar& c : name) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return time.toString(QString::fromUtf16(TimeFormat)) + u'\t' + originField() + u'\t' +
           outcomeField() + u'\t' + name;
}

bool PlayLogLine::readFields(QStringView origin, QStringView outcome, PlayLogLine& line) {
    line.spoken = origin.endsWith(SpokenSuffix);
    if (line.spoken)
        origin.chop(SpokenSuffix.size());
    line.chime = !line.spoken && origin.endsWith(ChimeSuffix);
    if (line.chime)
        origin.chop(ChimeSuffix.size());
    line.pass = 0;
    if (!line.spoken && !line.chime && origin.endsWith(PassClose)) {
        const qsizetype open = origin.lastIndexOf(PassOpen);
        if (open < 0)
            return false;
        const QStringView count = origin.sliced(
            open + PassOpen.size(), origin.size() - open - PassOpen.size() - PassClose.size());
        bool ok = false;
        // A count longer than three characters is not converted, and ok stays false.
        line.pass = count.size() <= 3 ? count.toInt(&ok) : 0;
        // The first time is written without a mark, so a count below 2 is refused, as is a leading
        // zero such as "02".
        if (!ok || line.pass < 2 || count.startsWith(u'0'))
            return false;
        origin.truncate(open);
    }
    line.peer.clear();
    if (const qsizetype space = origin.indexOf(u' '); space >= 0) {
        const QStringView peer = origin.sliced(space + 1);
        if (!isPeerText(peer))
            return false;
        line.peer = peer.toString();
        origin.truncate(space);
    }
    const auto from = std::find(originTexts().begin(), originTexts().end(), origin);
    if (from == originTexts().end())
        return false;
    line.origin = static_cast<PlayOrigin>(from - originTexts().begin());
    // originField does not put the speech mark on the speech origin, so the pair is refused.
    if (line.spoken && line.origin == PlayOrigin::Speech)
        return false;
    if ((line.chime || line.pass > 0) && line.origin != PlayOrigin::Schedule)
        return false;
    // The prefix includes its comma, so the plain outcome "延迟播放" is not taken for it.
    line.late = outcome.startsWith(LatePrefix);
    if (line.late)
        outcome = outcome.sliced(LatePrefix.size());
    line.heard = 0;
    for (std::size_t i = 0; i < outcomeTexts().size(); ++i) {
        const QString& text = outcomeTexts()[i];
        const auto kind = static_cast<PlayOutcome>(i);
        // Only the beginning is compared here; what follows must then be empty, or a duration in
        // brackets for a cut or a stop.
        if (!outcome.startsWith(text) || (line.late && !tellsLate(kind)))
            continue;
        const QStringView rest = outcome.sliced(text.size());
        if (!tellsHeard(kind)) {
            if (!rest.isEmpty())
                continue;
        } else {
            if (!rest.startsWith(u'（') || !rest.endsWith(u'）'))
                continue;
            const auto heard = readHeard(rest.sliced(1, rest.size() - 2));
            if (!heard)
                continue;
            line.heard = *heard;
        }
        line.outcome = kind;
        return true;
    }
    return false;
}

std::optional<PlayLogLine> PlayLogLine::fromText(const QString& text) {
    return fromUtf8(text.toUtf8());
}

std::optional<PlayLogLine> PlayLogLine::fromUtf8(QByteArrayView text) {
    const auto fields = PlayLogText::split(text);
    // Bad bytes in the file name would turn into replacement characters unnoticed; in the other
    // two fields such characters fail to match anyway.
    if (!fields || !fields->file.isValidUtf8())
        return std::nullopt;
    PlayLogLine line;
    if (!readFields(QString::fromUtf8(fields->origin), QString::fromUtf8(fields->outcome), line))
        return std::nullopt;
    // The remainder is the second of the day: 22:00:00 is 79200, or 79,200,000 ms, well within an
    // int.
    line.time = QDateTime(
        PlayLogText::dateOf(fields->wall),
        QTime::fromMSecsSinceStartOfDay(int(fields->wall % PlayLogText::SecondsPerDay) * 1000));
    line.file = QString::fromUtf8(fields->file);
    return line;
}

} // namespace announcer
