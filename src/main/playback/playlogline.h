// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace announcer {

//! Where a play came from: the schedule, a double-click in the voice list,
//! the speech tab, and the ways in from outside the window (the command line
//! and the program's own D-Bus interface, a global hotkey, a media key or a
//! media control such as MPRIS, a phone on the remote page).
enum class PlayOrigin { Schedule, VoiceList, Speech, CommandLine, Hotkey, MediaControl, Remote };
//! What became of it. Played: heard to its end; PlayedLate: begun after
//! its second (a catch-up) and heard to its end; Cut: cut short by the next
//! play; Stopped: stopped before its end (Esc, the stop button, the
//! program's end); NoSoundOutput: played to no sound output; RestDay: a
//! scheduled entry an exception day of the schedule kept silent (a closed
//! day, or a day played as another day of the week).
enum class PlayOutcome {
    Played,
    FileMissing,
    Undecodable,
    PlayedLate,
    Missed,
    Cut,
    Stopped,
    NoSoundOutput,
    RestDay
};

//! One line of the play log. Stored as a line of text, fields joined by tabs:
//! "2026-12-16 22:00:00	定时	已播放	/voice/close.mp3"; the file comes last,
//! with tabs and line breaks in it turned into spaces. A play asked for by a
//! phone names its address after the origin ("遥控 192.168.1.23"). A cut or a stop says
//! how long the play sounded ("被打断（1.2秒）", "已停止（2分05秒）"), and a
//! cut, stopped or silent play that began late says so first
//! ("延迟播放，被打断（0.4秒）").
struct PlayLogLine {
    QDateTime time;
    PlayOrigin origin{PlayOrigin::Schedule};
    PlayOutcome outcome{PlayOutcome::Played};
    QString file;
    //! A cut, stopped or silent play that began after its second.
    bool late{false};
    //! How long a cut or stopped play sounded, in seconds (a tenth is kept).
    double heard{0};
    //! file is what speech said, asked for from outside the speech tab (the
    //! origin field then reads "命令行（语音）"). Lines of the speech tab are
    //! speech by their origin.
    bool spoken{false};
    //! The chime played before a scheduled entry (the origin field then
    //! reads "定时（提示音）").
    bool chime{false};
    //! Which time over a scheduled entry played that plays several times:
    //! 0 for its first (or only) time, 2 for the second... (the origin field
    //! then reads "定时（第2遍）").
    int pass{0};
    //! The address of the phone that asked (the remote page's plays only);
    //! empty when not known or not a phone's.
    QString peer{};

    //! The line tells what speech said, not a file.
    [[nodiscard]] bool isSpeech() const { return spoken || origin == PlayOrigin::Speech; }

    //! "定时", "双击", "语音", "命令行", "快捷键", "媒体控制", "遥控".
    [[nodiscard]] static QString originText(PlayOrigin origin);
    //! The origin field: OriginText, then a space and the peer when there is
    //! one, with "（语音）" after it for speech asked for from elsewhere
    //! ("遥控 192.168.1.23（语音）"), "（提示音）" for a chime, "（第2遍）" for a
    //! repeat.
    [[nodiscard]] QString originField() const;
    //! "已播放", "文件不存在", "无法播放", "延迟播放", "错过", "被打断",
    //! "已停止", "无声音输出", "休息日".
    [[nodiscard]] static QString outcomeText(PlayOutcome outcome);
    //! The outcome field: OutcomeText, with how long it sounded and whether
    //! it began late where the outcome tells them.
    [[nodiscard]] QString outcomeField() const;

    [[nodiscard]] QString toText() const;
    //! The line read back; nothing for a line that is not one of ours.
    [[nodiscard]] static std::optional<PlayLogLine> fromText(const QString& text);
    //! As FromText, from the log file's bytes (without the line break).
    [[nodiscard]] static std::optional<PlayLogLine> fromUtf8(QByteArrayView text);
    //! Reads an origin and an outcome field into line; false when either is
    //! not ours.
    [[nodiscard]] static bool readFields(QStringView origin, QStringView outcome,
                                         PlayLogLine& line);

    friend bool operator==(const PlayLogLine&, const PlayLogLine&) = default;
};

} // namespace announcer
