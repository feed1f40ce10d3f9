/*
 * Turns a play log entry into one line of four tab-separated fields (time, origin, outcome, file)
 * and back. ToText() and FromText() share the time format and both text tables, so the two
 * directions agree on the wording.
 */
#include "playlogline.h"

#include <QStringList>

#include <array>

namespace announcer {

namespace {

constexpr auto TimeFormat = u"yyyy-MM-dd HH:mm:ss";

// Indexed by the enumerator's numeric value, so the order must match PlayOrigin; FromText() turns
// the position back into the enumerator.
const std::array<QString, 3>& originTexts() {
    static const std::array<QString, 3> texts{u"定时"_qs, u"双击"_qs, u"语音"_qs};
    return texts;
}

const std::array<QString, 5>& outcomeTexts() {
    static const std::array<QString, 5> texts{u"已播放"_qs, u"文件不存在"_qs, u"无法播放"_qs,
                                              u"延迟播放"_qs, u"错过"_qs};
    return texts;
}

} // namespace

QString PlayLogLine::OriginText(PlayOrigin origin) {
    return originTexts().at(static_cast<std::size_t>(origin));
}

QString PlayLogLine::OutcomeText(PlayOutcome outcome) {
    return outcomeTexts().at(static_cast<std::size_t>(outcome));
}

QString PlayLogLine::ToText() const {
    QString name = file;
    // A tab in the name would add a fifth field and make FromText() reject the line. Such a name
    // comes back with spaces instead.
    for (QChar& c : name) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return time.toString(QString::fromUtf16(TimeFormat)) + u'\t' + OriginText(origin) + u'\t' +
           OutcomeText(outcome) + u'\t' + name;
}

std::optional<PlayLogLine> PlayLogLine::FromText(const QString& text) {
    const QStringList fields = text.split(u'\t');
    // Empty parts are kept by split(), so a line with an empty file name still has four fields.
    if (fields.size() != 4)
        return std::nullopt;
    PlayLogLine line;
    line.time = QDateTime::fromString(fields[0], QString::fromUtf16(TimeFormat));
    const auto origin = std::find(originTexts().begin(), originTexts().end(), fields[1]);
    const auto outcome = std::find(outcomeTexts().begin(), outcomeTexts().end(), fields[2]);
    if (!line.time.isValid() || origin == originTexts().end() || outcome == outcomeTexts().end())
        return std::nullopt;
    line.origin = static_cast<PlayOrigin>(origin - originTexts().begin());
    line.outcome = static_cast<PlayOutcome>(outcome - outcomeTexts().begin());
    line.file = fields[3];
    return line;
}

} // namespace announcer
