// SPDX-License-Identifier: GPL-3.0-or-later
#include "tspfilestream.h"

#include "ispeechengine.h"
#include "iwavefile.h"
#include "speecherror.h"

#include <QCoreApplication>

using namespace announcer;

namespace {

constexpr int SampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

bool ValidType(int type) {
    return type >= 4 && type <= 39;
}

} // namespace

TSpFileStream::TSpFileStream(ISpeechEngine& engine)
    : m_engine{engine} {}

TSpFileStream::~TSpFileStream() {
    if (m_file)
        m_file->Close();
}

void TSpFileStream::SetFormatType(int type) {
    if (!ValidType(type))
        throw ESpeechError(
            QCoreApplication::translate("TSpFileStream", "不支持波形格式类型 %1。").arg(type));
    m_formatType = type;
}

int TSpFileStream::SampleRate() const noexcept {
    return SampleRates[(m_formatType - 4) / 4];
}

int TSpFileStream::BitsPerSample() const noexcept {
    return (m_formatType - 4) % 4 < 2 ? 8 : 16;
}

int TSpFileStream::Channels() const noexcept {
    return (m_formatType - 4) % 2 == 0 ? 1 : 2;
}

void TSpFileStream::Open(const QString& fileName, int mode, bool doEvents) {
    if (mode != ModeCreateForWrite)
        throw ESpeechError(
            QCoreApplication::translate("TSpFileStream", "不支持文件模式 %1。").arg(mode));
    if (doEvents)
        throw ESpeechError(
            QCoreApplication::translate("TSpFileStream", "语音事件不能写入波形文件。"));
    m_engine.Require();
    if (m_file) {
        m_file->Close();
        m_file.reset();
    }
    m_file = m_engine.CreateWaveFile(fileName, {SampleRate(), BitsPerSample(), Channels()});
}

void TSpFileStream::Close() {
    if (!m_file)
        return;
    const std::shared_ptr<IWaveFile> file = std::move(m_file);
    const QString error = file->Close();
    if (!error.isEmpty())
        throw ESpeechError(error);
}

void TSpFileStream::Discard() {
    if (!m_file)
        return;
    const std::shared_ptr<IWaveFile> file = std::move(m_file);
    (void)file->Close(false);
}

bool TSpFileStream::IsOpen() const {
    return m_file && m_file->IsOpen();
}

std::shared_ptr<ISpeechSink> TSpFileStream::Sink() const {
    return m_file;
}
