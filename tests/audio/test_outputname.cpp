// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputname.h"
#include "soundoutputs.h"

#include <QTest>

using namespace announcer;
using Kind = OutputName::Kind;

// QTest keeps table cells as QVariant, so addColumn<Kind>, QFETCH and QTEST need the enum declared
// as a metatype. The macro specialises a Qt template and so has to stand outside the class and any
// namespace.
Q_DECLARE_METATYPE(announcer::OutputName::Kind)

//! The one parser of output names: the media engine's names (and so those an
//! older version saved) map onto the sound server's sinks and ALSA's
//! devices, and a name of an output that is not listed any more onto the
//! default, or onto what that output is called now.
class TestOutputName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The device expected is what follows the first slash, unchanged: "alsa/hw:CARD=PCH,DEV=0"
    // gives "hw:CARD=PCH,DEV=0". An empty device goes with the default, with unknown names and
    // with plain "alsa".
    void parse_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("device");
        QTest::newRow("the default") << "auto" << Kind::Default << "";
        QTest::newRow("nothing") << "" << Kind::Default << "";
        QTest::newRow("a PulseAudio sink")
            << "pulse/alsa_output.usb-amp.analog-stereo" << Kind::ServerSink
            << "alsa_output.usb-amp.analog-stereo";
        QTest::newRow("a PipeWire node")
            << "pipewire/alsa_output.pci.hdmi" << Kind::ServerSink << "alsa_output.pci.hdmi";
        QTest::newRow("an ALSA device")
            << "alsa/hw:CARD=PCH,DEV=0" << Kind::AlsaDevice << "hw:CARD=PCH,DEV=0";
        QTest::newRow("ALSA's default") << "alsa" << Kind::AlsaDevice << "";
        QTest::newRow("an output not played on here") << "jack" << Kind::Unknown << "";
        // Unlike "alsa", a server prefix needs a sink after it: with nothing behind the slash the
        // name is unknown, not the server's default.
        QTest::newRow("a prefix alone") << "pulse/" << Kind::Unknown << "";
        // The word must end or meet a slash: a test for a leading "alsa" alone would take this for
        // an ALSA device.
        QTest::newRow("a name like a prefix") << "alsa-like" << Kind::Unknown << "";
    }
    void parse() {
        QFETCH(QString, name);
        const OutputName parsed = OutputName::parse(name.toStdString());
        QTEST(parsed.kind(), "kind");
        QTEST(QString::fromStdString(parsed.device()), "device");
    }

    // The card expected is its index, or -1 where the device leads to no card. In "plughw:2,0" the
    // card is 2; the 0 after the comma is the device.
    void alsaCard_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("card");
        QTest::newRow("hw") << "hw:1" << 1;
        QTest::newRow("plughw with a device") << "plughw:2,0" << 2;
        QTest::newRow("CARD= by index") << "front:CARD=0,DEV=0" << 0;
        // A card given by name has to be looked up among the machine's cards, so this row holds
        // wherever no card has that name.
        QTest::newRow("CARD= by a card that is not there") << "front:CARD=NoSuchCard,DEV=0" << -1;
        QTest::newRow("a plug-in") << "lavrate" << -1;
        // A colon with nothing behind it must give -1 and not 0, which would be the first card.
        QTest::newRow("no card given") << "sysdefault:" << -1;
    }
    void alsaCard() {
        QFETCH(QString, device);
        QTEST(OutputName::alsaCard(device.toStdString()), "card");
    }

    // The server column picks which of the two lists in resolve() is searched. Expected is the
    // listed name, "auto" for the default, or an empty string where nothing listed fits.
    void resolve_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("a sink listed") << true << "pulse/analog"
                                       << "pulse/analog";
        QTest::newRow("PipeWire's name of it") << true << "pipewire/analog"
                                               << "pulse/analog";
        QTest::newRow("a sink gone") << true << "pulse/headset"
                                     << "";
        QTest::newRow("the default") << true << "auto"
                                     << "auto";
        // "hw:0" leads to card 0, which has two sinks here; the analog one ("front:0") is taken.
        // The HDMI row below stays with HDMI though its DEV=3 is not listed.
        QTest::newRow("an old name of a card's device") << true << "alsa/hw:0"
                                                        << "pulse/analog";
        QTest::newRow("an old name of its HDMI output") << true << "alsa/hdmi:CARD=0,DEV=3"
                                                        << "pulse/hdmi";
        QTest::newRow("an old name of ALSA's default") << true << "alsa/default"
                                                       << "auto";
        // A plug-in names no card and becomes the default, while "hw:5" below names a card that is
        // not listed and gives nothing.
        QTest::newRow("an old name of a plug-in") << true << "alsa/lavrate"
                                                  << "auto";
        QTest::newRow("a card that is gone") << true << "alsa/hw:5"
                                             << "";
        QTest::newRow("an output not played on here") << true << "jack"
                                                      << "";
        QTest::newRow("ALSA: a device listed") << false << "alsa/sysdefault:CARD=0"
                                               << "alsa/sysdefault:CARD=0";
        QTest::newRow("ALSA: another device of its card") << false << "alsa/front:CARD=0,DEV=0"
                                                          << "alsa/sysdefault:CARD=0";
        QTest::newRow("ALSA: a server's sink") << false << "pulse/analog"
                                               << "";
    }
    // The lists are made by hand, so the result does not depend on the machine's sound hardware.
    // The USB sink on card 1 is there to be passed over: no row resolves to it.
    void resolve() {
        QFETCH(bool, server);
        QFETCH(QString, name);
        SoundOutputs::List list;
        list.fromServer = server;
        if (server)
            list.outputs = {{"pulse/analog", "Built-in Audio Analog Stereo", 0, "front:0"},
                            {"pulse/hdmi", "Built-in Audio Digital Stereo (HDMI)", 0, "hdmi:0"},
                            {"pulse/usb", "USB Amplifier", 1, "front:1"}};
        else
            list.outputs = {
                {"alsa/sysdefault:CARD=0", "HDA Intel PCH", 0, "sysdefault:CARD=0"},
                {"alsa/hdmi:CARD=0,DEV=0", "HDA Intel PCH, HDMI 0", 0, "hdmi:CARD=0,DEV=0"}};
        QTEST(QString::fromStdString(SoundOutputs::resolve(name.toStdString(), list)), "resolved");
    }
};

QTEST_GUILESS_MAIN(TestOutputName)
#include "test_outputname.moc"
