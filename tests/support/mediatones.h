// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mpvoptions.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace announcer {

//! Test media made at test time with ffmpeg, and a reading of what mpv's
//! pcm audio output wrote: which tone sounded, for how long and how loud.
namespace MediaTones {

//! The tests make mpv write raw signed 16-bit mono samples at this rate.
inline constexpr int SampleRate = 44100;
//! Length of one analysed block, in samples (50 ms).
inline constexpr int BlockSamples = SampleRate / 20;
//! A block quieter than this (RMS, in sample units) counts as silence.
inline constexpr double SilenceRms = 30;

//! Options for an engine that appends raw s16 mono samples to pcmFile (it
//! renders faster than real time) and draws no video.
inline MpvOptions PcmOptions(const QString& pcmFile) {
    MpvOptions options;
    options.audioOutput = QStringLiteral("pcm");
    options.pcmFile = pcmFile;
    options.pcmAppend = true;
    options.videoOutput = QStringLiteral("null");
    options.warmUp = false; // the file holds only what the test played
    options.extra = {{QStringLiteral("audio-format"), QStringLiteral("s16")},
                     {QStringLiteral("audio-channels"), QStringLiteral("mono")},
                     {QStringLiteral("audio-samplerate"), QString::number(SampleRate)}};
    return options;
}

inline bool RunFfmpeg(QStringList args) {
    args.prepend(QStringLiteral("error"));
    args.prepend(QStringLiteral("-v"));
    args.prepend(QStringLiteral("-y"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

//! Writes a sine tone (amplitude 1/8 of full scale) to path; the extension
//! picks the container, and ".wma" is Windows Media Audio 2.
inline bool MakeTone(const QString& path, int frequency, double seconds) {
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=%1:duration=%2:sample_rate=%3")
                         .arg(frequency)
                         .arg(seconds)
                         .arg(SampleRate)};
    if (path.endsWith(QStringLiteral(".wma")))
        args << QStringLiteral("-c:a") << QStringLiteral("wmav2");
    args << path;
    return RunFfmpeg(args);
}

//! Writes a colour-bar test video (MPEG-4 in MP4) with a tone.
inline bool MakeVideo(const QString& path, double seconds, int frequency = 660) {
    return RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=%1:size=320x240:rate=25").arg(seconds),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds),
                      QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                      QStringLiteral("aac"), QStringLiteral("-shortest"), path});
}

//! Writes a silent video of one even colour (a saturated green) at size
//! width x height, so where it is drawn can be measured pixel by pixel.
inline bool MakeSolidVideo(const QString& path, double seconds, int width, int height) {
    return RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("color=c=0x20d040:duration=%1:size=%2x%3:rate=25")
                          .arg(seconds)
                          .arg(width)
                          .arg(height),
                      QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                      QStringLiteral("2"), path});
}

//! A stretch of sound: the tone heard (0 for silence), its length and RMS.
struct Run {
    int frequency{0};
    double seconds{0};
    double rms{0};
};

//! Power of one frequency in a block of samples (Goertzel filter).
inline double Power(const std::int16_t* samples, int count, int frequency) {
    const double coeff = 2 * std::cos(2 * M_PI * frequency / SampleRate);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < count; ++i) {
        const double s = samples[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

//! Cuts raw s16 mono samples into 50 ms blocks, names each block by the
//! loudest of the candidate tones (or silence), and joins equal neighbours.
inline QList<Run> ToneRuns(const QByteArray& pcm, const QList<int>& candidates) {
    const qsizetype total = pcm.size() / 2;
    std::vector<std::int16_t> samples(static_cast<size_t>(total));
    std::memcpy(samples.data(), pcm.constData(), static_cast<size_t>(total) * 2);
    QList<Run> runs;
    QList<double> sumSquares;
    for (qsizetype at = 0; at + BlockSamples <= total; at += BlockSamples) {
        const std::int16_t* block = samples.data() + at;
        double squares = 0;
        for (int i = 0; i < BlockSamples; ++i)
            squares += double(block[i]) * block[i];
        int frequency = 0;
        if (std::sqrt(squares / BlockSamples) >= SilenceRms) {
            double best = -1;
            for (int candidate : candidates) {
                const double power = Power(block, BlockSamples, candidate);
                if (power > best) {
                    best = power;
                    frequency = candidate;
                }
            }
        }
        if (runs.isEmpty() || runs.last().frequency != frequency) {
            runs.append({frequency, 0, 0});
            sumSquares.append(0);
        }
        runs.last().seconds += double(BlockSamples) / SampleRate;
        sumSquares.last() += squares;
    }
    for (qsizetype i = 0; i < runs.size(); ++i)
        runs[i].rms = std::sqrt(sumSquares[i] / (runs[i].seconds * SampleRate));
    return runs;
}

//! The runs that matter: silence and blocks shorter than 0.15 s (where one
//! media gives way to the next) dropped, equal neighbours joined again.
inline QList<Run> Heard(const QList<Run>& runs) {
    QList<Run> heard;
    for (const Run& run : runs) {
        if (run.frequency == 0 || run.seconds < 0.15)
            continue;
        if (!heard.isEmpty() && heard.last().frequency == run.frequency) {
            Run& last = heard.last();
            const double seconds = last.seconds + run.seconds;
            last.rms = std::sqrt(
                (last.rms * last.rms * last.seconds + run.rms * run.rms * run.seconds) / seconds);
            last.seconds = seconds;
        } else {
            heard.append(run);
        }
    }
    return heard;
}

//! "440 Hz 2.00 s, 880 Hz 1.95 s" for failure messages.
inline QString Describe(const QList<Run>& runs) {
    QStringList parts;
    for (const Run& run : runs)
        parts << QStringLiteral("%1 Hz %2 s (rms %3)")
                     .arg(run.frequency)
                     .arg(run.seconds, 0, 'f', 2)
                     .arg(run.rms, 0, 'f', 0);
    return parts.join(QStringLiteral(", "));
}

} // namespace MediaTones

} // namespace announcer
