// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks once through a fresh process's speech engine and prints what the
// voice and the file stream raised; test_tspvoice runs it with the engine's
// data hidden to see the "engine missing" errors.
#include "realspeech.h"
#include "speecherror.h"
#include "tspfilestream.h"
#include "tspvoice.h"

#include <QCoreApplication>

#include <cstdio>

using namespace announcer;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int failures = 0;
    try {
        TSpVoice voice(RealSpeech());
        voice.Speak(u"<LANG LANGID=\"804\">你好"_qs, TSpVoice::FlagAsync);
        voice.WaitUntilDone(-1);
    } catch (const ESpeechError& e) {
        std::printf("voice: %s\n", qPrintable(e.message()));
        ++failures;
    }
    try {
        TSpFileStream stream(RealSpeech());
        stream.SetFormatType(28);
        stream.Open(file);
        stream.Close();
    } catch (const ESpeechError& e) {
        std::printf("stream: %s\n", qPrintable(e.message()));
        ++failures;
    }
    return failures;
}
