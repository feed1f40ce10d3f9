// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiodevicesink.h"

#include <QTest>

using namespace announcer;

//! The speech output follows the media engine's choice of output: its names
//! map onto the device names pcaudiolib opens.
class TestAudioDeviceName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty result stands for the default device. Only the part up to the first slash is taken
    // off, so the rest, such as hw:CARD=PCH,DEV=0, arrives unchanged with its punctuation.
    void names_data() {
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("pcaudio");
        QTest::newRow("the default") << "auto"
                                     << "";
        QTest::newRow("a PulseAudio sink") << "pulse/alsa_output.usb-amp.analog-stereo"
                                           << "alsa_output.usb-amp.analog-stereo";
        QTest::newRow("a PipeWire node") << "pipewire/alsa_output.pci.hdmi"
                                         << "alsa_output.pci.hdmi";
        QTest::newRow("an ALSA device") << "alsa/hw:CARD=PCH,DEV=0"
                                        << "hw:CARD=PCH,DEV=0";
        // A name without a known prefix is not passed on as it is: speech falls back to the
        // default.
        QTest::newRow("an output speech cannot reach") << "jack"
                                                       << "";
        // With nothing behind the slash no device is named, so this counts as the default too.
        QTest::newRow("a prefix alone") << "pulse/"
                                        << "";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void names() {
        QFETCH(QString, media);
        // QTEST compares with the pcaudio column of the row, so that column needs no QFETCH.
        QTEST(QString::fromStdString(TAudioDeviceSink::PcAudioName(media)), "pcaudio");
    }
};

QTEST_GUILESS_MAIN(TestAudioDeviceName)
#include "test_audiodevicename.moc"
