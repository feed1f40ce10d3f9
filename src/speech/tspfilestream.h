// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

namespace announcer {
class ISpeechEngine;
class ISpeechSink;
class IWaveFile;
} // namespace announcer

//! A wave file that a voice speaks into (SAPI's SpFileStream). Call order:
//! SetFormatType, then Open, then bind it to a voice and speak, then Close.
//! A later Open starts a new file with the same object.
class TSpFileStream {
public:
    //! SAPI's stream format types 4 to 39: eight sample rates (8 kHz to 48 kHz),
    //! 8 or 16 bits, mono or stereo. 28 is 32 kHz, 8-bit, mono.
    static constexpr int FormatType32kHz8BitMono = 28;
    //! SSFMCreateForWrite: create the file, replacing one of that name.
    static constexpr int ModeCreateForWrite = 3;

    //! engine (which makes the files, converted from its sample rate) must
    //! outlive the stream.
    explicit TSpFileStream(announcer::ISpeechEngine& engine);
    ~TSpFileStream();
    TSpFileStream(const TSpFileStream&) = delete;
    TSpFileStream& operator=(const TSpFileStream&) = delete;

    //! The wave format of the files opened from now on. Raises ESpeechError
    //! for a type outside 4 to 39.
    void SetFormatType(int type);
    [[nodiscard]] int FormatType() const noexcept { return m_formatType; }
    [[nodiscard]] int sampleRate() const noexcept;
    [[nodiscard]] int bitsPerSample() const noexcept;
    [[nodiscard]] int channels() const noexcept;

    //! Creates fileName for writing (mode 3 only), closing a file still open.
    //! The wave is written beside it and replaces a file of that name only at
    //! Close. Raises ESpeechError when the file cannot be created or the
    //! speech engine is missing. doEvents true is refused: no event data is
    //! written.
    void Open(const QString& fileName, int mode = ModeCreateForWrite, bool doEvents = false);
    //! Completes the file under its name and releases it. Raises ESpeechError
    //! when writing it failed: then nothing is left under its name but what
    //! was there before. A stream not open closes silently.
    void Close();
    //! Drops the file being written: a file of that name that was there
    //! before stays as it was. Silent; a stream not open does nothing.
    void discard();
    [[nodiscard]] bool isOpen() const;

    //! Where a voice bound to this stream writes; valid while the stream is open.
    [[nodiscard]] std::shared_ptr<announcer::ISpeechSink> sink() const;

private:
    announcer::ISpeechEngine& m_engine;
    int m_formatType{22}; // SAPI's default: 22 kHz, 16-bit, mono
    std::shared_ptr<announcer::IWaveFile> m_file;
};
