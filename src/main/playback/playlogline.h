#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace announcer {

//! Where a play came from.
enum class PlayOrigin { Schedule, VoiceList, Speech };
//! What became of it.
enum class PlayOutcome { Played, FileMissing, Undecodable, PlayedLate, Missed };

//! One line of the play log. Stored as a line of text, fields joined by tabs:
//! "2026-12-16 22:00:00	定时	已播放	/voice/close.mp3"; the file comes last,
//! with tabs and line breaks in it turned into spaces.
struct PlayLogLine {
    QDateTime time;
    PlayOrigin origin{PlayOrigin::Schedule};
    PlayOutcome outcome{PlayOutcome::Played};
    QString file;

    //! "定时", "双击", "语音".
    [[nodiscard]] static QString OriginText(PlayOrigin origin);
    //! "已播放", "文件不存在", "无法播放", "延迟播放", "错过".
    [[nodiscard]] static QString OutcomeText(PlayOutcome outcome);

    [[nodiscard]] QString ToText() const;
    //! The line read back; nothing for a line that is not one of ours.
    [[nodiscard]] static std::optional<PlayLogLine> FromText(const QString& text);

    friend bool operator==(const PlayLogLine&, const PlayLogLine&) = default;
};

} // namespace announcer
