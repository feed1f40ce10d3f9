// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandresult.h"

#include <array>

namespace announcer {

namespace {

// Builds a command's outcome with its message for people, and turns error codes into their wire
// names and back. The table is indexed by an Error's numeric value, so its order and length must
// follow the enum: UnknownEntry is 1 and finds Names[1].
constexpr std::array<const char16_t*, 9> Names{
    u"",          u"UnknownEntry", u"NotASound",      u"FileMissing",
    u"TextEmpty", u"TextTooLong",  u"NothingPlaying", u"BadRequest",
    u"Failed"};

} // namespace

CommandResult CommandResult::unknownEntry(const QString& name) {
    return {Error::UnknownEntry, u"语音目录中没有「%1」。"_qs.arg(name)};
}

CommandResult CommandResult::notASound(const QString& caption) {
    return {
        Error::NotASound,
        u"「%1」不是语音文件（程序、文档、文件夹或网址只能在窗口里双击打开）。"_qs.arg(caption)};
}

CommandResult CommandResult::fileMissing(const QString& path) {
    return {Error::FileMissing, u"文件不存在：%1"_qs.arg(path)};
}

CommandResult CommandResult::textEmpty() {
    return {Error::TextEmpty, u"没有要说的文字。"_qs};
}

CommandResult CommandResult::textTooLong(qsizetype length, qsizetype limit) {
    // Each arg() fills the lowest-numbered marker left, so the length goes in before the limit.
    return {Error::TextTooLong, u"文字太长：%1 字，最多 %2 字。"_qs.arg(length).arg(limit)};
}

CommandResult CommandResult::nothingPlaying() {
    return {Error::NothingPlaying, u"播放器里没有可以暂停或继续的语音。"_qs};
}

CommandResult CommandResult::badRequest(const QString& why) {
    return {Error::BadRequest, u"请求无效：%1"_qs.arg(why)};
}

CommandResult CommandResult::failed(const QString& why) {
    return {Error::Failed, why};
}

QString CommandResult::errorName(Error error) {
    // at() throws std::out_of_range for a value past the table's end.
    return QString::fromUtf16(Names.at(std::size_t(error)));
}

CommandResult::Error CommandResult::errorFromName(QStringView name) {
    // Counting starts past None, so no name read back can turn into success.
    for (std::size_t i = 1; i < Names.size(); ++i) {
        if (name == QStringView(Names[i]))
            return Error(i);
    }
    return Error::Failed;
}

} // namespace announcer
