// SPDX-License-Identifier: GPL-3.0-or-later
#include "tspfilestream.h"

#include "ispeechengine.h"
#include "iwavefile.h"
#include "speecherror.h"

#include <QCoreApplication>

using namespace announcer;

namespace {

// Indexed by (type - 4) / 4: four consecutive types share a rate, so the nine entries span types 4
// to 39. Keep the order.
constexpr int SampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// These bounds keep the index into SampleRates between 0 and 8.
bool validType(int type) {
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
    if (!validType(type))
        throw ESpeechError(
            QCoreApplication::translate("TSpFileStream", "不支持波形格式类型 %1。").arg(type));
    m_formatType = type;
}

int TSpFileStream::sampleRate() const noexcept {
    return SampleRates[(m_formatType - 4) / 4];
}

// Types repeat in fours: 8-bit mono, 8-bit stereo, 16-bit mono, 16-bit stereo. For type 22, 18 / 4
// picks entry 4 (22050 Hz), 18 % 4 = 2 gives 16 bits and 18 % 2 = 0 gives mono.
int TSpFileStream::bitsPerSample() const noexcept {
    return (m_formatType - 4) % 4 < 2 ? 8 : 16;
}

int TSpFileStream::channels() const noexcept {
    return (m_formatType - 4) % 2 == 0 ? 1 : 2;
}

void TSpFileStream::Open(const QString& fileName, int mode, bool doEvents) {
    if (mode != ModeCreateForWrite)
        throw ESpeechError(
            QCoreApplication::translate("TSpFileStream", "不支持文件模式 %1。").arg(mode));
    if (doEvents)
        throw ESpeechError(
            QCoreApplication::translate("TSpFileStream", "语音事件不能写入波形文件。"));
    // Comes before the old file is closed, so a refused call leaves that file open and still being
    // written.
    m_engine.require();
    if (m_file) {
        m_file->Close();
        m_file.reset();
    }
    m_file = m_engine.createWaveFile(fileName, {sampleRate(), bitsPerSample(), channels()});
}

void TSpFileStream::Close() {
    if (!m_file)
        return;
    // Emptying the member first means the stream already counts as closed when the error is
    // thrown, so a second Close returns silently.
    const std::shared_ptr<IWaveFile> file = std::move(m_file);
    const QString error = file->Close();
    if (!error.isEmpty())
        throw ESpeechError(error);
}

void TSpFileStream::discard() {
    if (!m_file)
        return;
    const std::shared_ptr<IWaveFile> file = std::move(m_file);
    (void)file->Close(false);
}

bool TSpFileStream::isOpen() const {
    return m_file && m_file->isOpen();
}

// Shared ownership: an utterance still holding the sink keeps the object alive after this stream
// has let go of it. Null while no file is held.
std::shared_ptr<ISpeechSink> TSpFileStream::sink() const {
    return m_file;
}
