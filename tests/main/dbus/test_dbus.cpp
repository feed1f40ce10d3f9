// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcerbus.h"
#include "busentry.h"
#include "busservice.h"
#include "fakecommandtarget.h"
#include "mprisplayer.h"
#include "privatebus.h"

#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

using namespace announcer;

namespace {

// These constants are UTF-16 strings in the program's classes; taking them from there keeps the
// test on the same names the service uses.
const QString Own = QString::fromUtf16(BusService::OwnName);
const QString Mpris = QString::fromUtf16(BusService::MprisName);
const QString OwnPath = QString::fromUtf16(AnnouncerBus::Path);
const QString OwnInterface = QString::fromUtf16(AnnouncerBus::Interface);
const QString MprisPath = QString::fromUtf16(MprisPlayer::Path);
const QString PlayerInterface = u"org.mpris.MediaPlayer2.Player"_qs;

//! The methods of interface name in introspection XML, one line each:
//! "Name(direction name type, ...)"; annotations left out.
QStringList methodsOf(const QString& xml, const QString& name) {
    // Walks the XML token by token and builds each line as its tags arrive. A method with one
    // argument x of type s comes out as "Name(in x s, )": each argument leaves a comma behind,
    // which does no harm because both sides of a comparison are built here.
    QStringList methods;
    QXmlStreamReader reader(xml);
    bool inside = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // Reads from the current token, so it must be called before the next readNext. The text is
        // copied to a string of its own because the attributes are a temporary.
        const auto attribute = [&](const char* key) {
            return reader.attributes().value(QLatin1StringView(key)).toString();
        };
        // Each opening interface tag sets the flag anew, so methods of other interfaces in the
        // same XML are passed over.
        if (reader.isStartElement() && reader.name() == u"interface")
            inside = attribute("name") == name;
        else if (inside && reader.isStartElement() && reader.name() == u"method")
            methods.append(attribute("name") + u'(');
        else if (inside && reader.isStartElement() && reader.name() == u"arg")
            methods.last() += attribute("direction") + u' ' + attribute("name") + u' ' +
                              attribute("type") + u", "_qs;
        else if (inside && reader.isEndElement() && reader.name() == u"method")
            methods.last() += u')';
    }
    return methods;
}

} // namespace

// The program's side runs on a thread of its own, as a separate program
// would: the test's calls block this thread until they are answered.
class TestDBus : public QObject {
    Q_OBJECT
private:
    // Made afresh for each test, so no names or connections carry over from the one before.
    std::unique_ptr<PrivateBus> m_bus;
    // One thread serves all tests; init moves that test's target and service onto it.
    QThread m_program;
    // The service refers to this target, so the target has to outlive it.
    std::unique_ptr<FakeCommandTarget> m_target;
    std::unique_ptr<BusService> m_service;
    // A placeholder that is not connected; init puts the real client connection here.
    QDBusConnection m_client{QString()};
    // Goes into the connection names. QtDBus keeps connections by name, so each test needs fresh
    // ones.
    int m_round{0};

    //! Runs work on the program's thread and waits for it.
    template <class F> void onProgram(F work) {
        // The service only serves to pick the thread. It must exist and its thread must be
        // running, and calling this from that same thread would deadlock. Because the caller
        // waits, work may capture local variables by reference.
        QMetaObject::invokeMethod(m_service.get(), work, Qt::BlockingQueuedConnection);
    }

private Q_SLOTS:
    void initTestCase() { m_program.start(); }
    // The thread has to end before its QThread object is destroyed; destroying one that still runs
    // aborts the program.
    void cleanupTestCase() {
        m_program.quit();
        m_program.wait();
    }
    // Brings up the bus, then the program's side, then the client. The client comes last, once
    // both names are taken, so that a test never calls a name nobody owns yet.
    void init() {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->IsUp());
        ++m_round;
        m_target = std::make_unique<FakeCommandTarget>();
        // The caption in the first and third entries is the same on purpose, to tell a search by
        // caption from one within a group. The middle entry is not a sound.
        m_target->list = {{u"欢迎语音"_qs, u"欢迎光临"_qs, true},
                          {u"工具"_qs, u"主页"_qs, false},
                          {u"其他"_qs, u"欢迎光临"_qs, true}};
        m_service = std::make_unique<BusService>(*m_target, u"example.announcer"_qs);
        // An object can only be pushed to another thread from the one it lives in, so both are
        // moved here, before start runs over there.
        m_target->moveToThread(&m_program);
        m_service->moveToThread(&m_program);
        // Set up before start, so that neither name can be announced unseen.
        QSignalSpy named(m_service.get(), &BusService::nameAcquired);
        const QDBusConnection bus = m_bus->Connect(u"program%1"_qs.arg(m_round));
        bool started = false;
        onProgram([&] { started = m_service->start(bus); });
        QVERIFY(started);
        // A successful start is not enough: the names arrive later by signal, one for the
        // program's own interface and one for the media player.
        QTRY_COMPARE(named.size(), 2);
        m_client = m_bus->Connect(u"client%1"_qs.arg(m_round));
        QVERIFY(m_client.isConnected());
    }
    void cleanup() {
        // Both objects live on the program's thread and are destroyed there, the service first
        // because it uses the target. The bus goes only after them.
        onProgram([this] {
            m_service.reset();
            m_target.reset();
        });
        m_bus.reset();
    }

    //! Each command of the program's own interface reaches the target with
    //! the origin 命令行; what cannot be done answers with a named error.
    void ownInterface() {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.wav"_qs);
        QFile(file).open(QIODevice::WriteOnly);
        QDBusInterface own(Own, OwnPath, OwnInterface, m_client);
        QVERIFY(own.isValid());

        struct Case {
            const char* method;
            QVariantList arguments;
            const char* error; //!< the error's last part, "" for none
            const char* call;  //!< what the target was asked, "" for nothing
        };
        const QString prefix = OwnInterface + u".Error."_qs;
        // An empty group means the whole list, where the first match wins; naming the third
        // entry's group reaches the later one. An empty language gives Chinese. The texts and
        // names just over their limits are refused before the target is asked.
        for (const Case& c : {
                 Case{"PlayEntry", {u""_qs, u"欢迎光临"_qs}, "", "entry 欢迎语音|欢迎光临"},
                 Case{"PlayEntry", {u"其他"_qs, u"欢迎光临"_qs}, "", "entry 其他|欢迎光临"},
                 Case{"PlayEntry", {u""_qs, u"没有"_qs}, "UnknownEntry", ""},
                 Case{"PlayEntry", {u""_qs, u"主页"_qs}, "NotASound", ""},
                 Case{"PlayEntry", {u""_qs, QString(1025, u'a')}, "BadRequest", ""},
                 Case{"PlayFile", {file}, "", "file FILE"},
                 Case{"PlayFile", {u"/nowhere/a.wav"_qs}, "FileMissing", ""},
                 Case{"PlayFile", {u"a.wav"_qs}, "BadRequest", ""},
                 Case{"Say", {u"请到前台"_qs, u""_qs}, "", "say zh 请到前台"},
                 Case{"Say", {u"hello"_qs, u"en"_qs}, "", "say en hello"},
                 Case{"Say", {u"hello"_qs, u"fr"_qs}, "BadRequest", ""},
                 Case{"Say", {u"  "_qs, u"zh"_qs}, "TextEmpty", ""},
                 Case{"Say", {QString(2001, u'字'), u"zh"_qs}, "TextTooLong", ""},
                 Case{"StopAll", {}, "", "stop "},
                 Case{"Show", {}, "", "show "},
             }) {
            // Cleared for each case, so the count below concerns this call alone.
            m_target->calls.clear();
            // Blocks until the reply is in, so what the target recorded is complete when it is
            // checked.
            const QDBusMessage reply =
                own.callWithArgumentList(QDBus::Block, QString::fromLatin1(c.method), c.arguments);
            const QString error = *c.error ? prefix + QString::fromLatin1(c.error) : QString();
            // A reply that is no error counts as an empty name, so one comparison covers success,
            // the wrong error and an unexpected one.
            QCOMPARE(reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString(),
                     error);
            if (!error.isEmpty())
                QVERIFY2(!reply.errorMessage().isEmpty(), c.method);
            QString call = QString::fromUtf8(c.call);
            call.replace(u"FILE"_qs, file);
            QCOMPARE(m_target->calls.size(), call.isEmpty() ? 0 : 1);
            if (!call.isEmpty()) {
                QCOMPARE(m_target->calls[0].what + u' ' + m_target->calls[0].argument, call);
                if (m_target->calls[0].what != u"show")
                    QCOMPARE(m_target->calls[0].origin, PlayOrigin::CommandLine);
            }
        }

        // QtDBus can only unpack the list of entries once their type is registered, so this comes
        // before the call.
        BusEntry::Register();
        const QDBusReply<QList<BusEntry>> entries = own.call(u"Entries"_qs);
        QVERIFY(entries.isValid());
        // Entries that are not sounds are listed too, marked as such, and the order is that of the
        // target's list.
        QCOMPARE(entries.value().size(), 3);
        QCOMPARE(entries.value()[1].caption, u"主页"_qs);
        QCOMPARE(entries.value()[1].isSound, false);
        QCOMPARE(entries.value()[2].group, u"其他"_qs);
    }

    //! docs/dbus-api.md gives the interface as the program shows it.
    void documentedInterfaceIsIntrospected() {
        // The path is a macro defined by the build, and it has to be a string literal to fit here.
        QFile doc(QStringLiteral(DBUS_API_DOC));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        // The shortest match stops at the first closing fence, and the option lets the dot run
        // across line ends. Only the first xml block of the document counts.
        const QRegularExpressionMatch block =
            QRegularExpression(u"```xml\\n(.*?)```"_qs,
                               QRegularExpression::DotMatchesEverythingOption)
                .match(QString::fromUtf8(doc.readAll()));
        QVERIFY(block.hasMatch());
        const QStringList documented = methodsOf(block.captured(1), OwnInterface);
        // Without this count, two empty lists would compare equal and the test would pass having
        // compared nothing.
        QCOMPARE(documented.size(), 6);

        QDBusInterface introspectable(Own, OwnPath, u"org.freedesktop.DBus.Introspectable"_qs,
                                      m_client);
        const QDBusReply<QString> xml = introspectable.call(u"Introspect"_qs);
        QVERIFY(xml.isValid());
        // Order, argument names, directions and types all have to agree, so a change to the
        // interface must be made in the document as well.
        QCOMPARE(methodsOf(xml.value(), OwnInterface), documented);
    }

    void mprisPlayer() {
        QDBusInterface root(Mpris, MprisPath, u"org.mpris.MediaPlayer2"_qs, m_client);
        QCOMPARE(root.property("Identity").toString(), u"朔岚播报台"_qs);
        QCOMPARE(root.property("DesktopEntry").toString(), u"example.announcer"_qs);
        QCOMPARE(root.property("CanQuit").toBool(), false);
        // Raising the player is carried out as the show command.
        root.call(u"Raise"_qs);
        QCOMPARE(m_target->calls.last().what, u"show"_qs);

        QDBusInterface player(Mpris, MprisPath, PlayerInterface, m_client);
        // Nothing has been loaded yet, so there is nothing to play or resume.
        QCOMPARE(player.property("PlaybackStatus").toString(), u"Stopped"_qs);
        QCOMPARE(player.property("CanPlay").toBool(), false);

        // What plays, and the changes told as they come.
        QList<QVariantMap> told;
        // Subscribed before the state changes, so the first signal is not missed. The slot is
        // matched by its text, so its argument types must stay as written here.
        QVERIFY(m_client.connect(Mpris, MprisPath, u"org.freedesktop.DBus.Properties"_qs,
                                 u"PropertiesChanged"_qs, this,
                                 SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        // Points the slot at the local list; it has to be cleared before the list goes out of
        // scope.
        m_told = &told;
        // Runs where the service lives. The clip is set up as stopped first, so that setState
        // makes a real change and a signal follows.
        onProgram([this] {
            m_target->now = {ICommandTarget::State::Stopped, u"欢迎光临"_qs, u"/v/a.wav"_qs, 2.5,
                             0};
            m_target->setState(ICommandTarget::State::Playing);
        });
        // Signals reach this thread through its event loop, which the waiting compare keeps
        // running.
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told[0].value(u"PlaybackStatus"_qs).toString(), u"Playing"_qs);
        QVERIFY(told[0].contains(u"Metadata"_qs));
        QCOMPARE(player.property("PlaybackStatus").toString(), u"Playing"_qs);
        // Asked for with a plain message because the value is a map inside a variant: it arrives
        // still packed and is unpacked by hand below.
        QDBusMessage get = QDBusMessage::createMethodCall(
            Mpris, MprisPath, u"org.freedesktop.DBus.Properties"_qs, u"Get"_qs);
        get << PlayerInterface << u"Metadata"_qs;
        const QDBusReply<QDBusVariant> metadata = m_client.call(get);
        QVERIFY(metadata.isValid());
        QVariantMap map;
        metadata.value().variant().value<QDBusArgument>() >> map;
        QCOMPARE(map.value(u"xesam:title"_qs).toString(), u"欢迎光临"_qs);
        // MPRIS gives lengths in microseconds: the 2.5 seconds set above become 2500000.
        QCOMPARE(map.value(u"mpris:length"_qs).toLongLong(), 2'500'000);
        QVERIFY(map.value(u"mpris:trackid"_qs)
                    .value<QDBusObjectPath>()
                    .path()
                    .startsWith(u"/org/announcer/"_qs));

        // The methods, with the origin 媒体控制.
        m_target->calls.clear();
        player.call(u"Pause"_qs);
        QTRY_COMPARE(told.size(), 2);
        QCOMPARE(told[1].value(u"PlaybackStatus"_qs).toString(), u"Paused"_qs);
        QVERIFY(!told[1].contains(u"Metadata"_qs)); // the same clip
        // The clip is paused at this point, so the toggle has to resume. Play after Stop resumes
        // as well, since the target still holds the file.
        player.call(u"PlayPause"_qs);
        player.call(u"Stop"_qs);
        player.call(u"Play"_qs);
        QCOMPARE(m_target->calls.size(), 4);
        QCOMPARE(m_target->calls[0].what, u"pause"_qs);
        QCOMPARE(m_target->calls[1].what, u"resume"_qs);
        QCOMPARE(m_target->calls[2].what, u"stop"_qs);
        QCOMPARE(m_target->calls[3].what, u"resume"_qs);
        for (const auto& call : m_target->calls.sliced(1))
            QCOMPARE(call.origin, PlayOrigin::MediaControl);
        m_told = nullptr;
    }

    //! A second copy (another data folder's) on the same bus takes the
    //! instance names.
    void secondCopyTakesTheInstanceNames() {
        // Both objects stay on the test's own thread, unlike those made in init, whose service
        // already holds the plain names.
        FakeCommandTarget other;
        BusService second(other, u"example.announcer"_qs);
        QSignalSpy named(&second, &BusService::nameAcquired);
        QVERIFY(second.start(m_bus->Connect(u"second%1"_qs.arg(m_round))));
        QTRY_COMPARE(named.size(), 2);
        // Both copies run in this one process, so the number in the name is the test's own process
        // id.
        const QString instance =
            u".instance"_qs + QString::number(QCoreApplication::applicationPid());
        // The two names may be acquired in either order, so they are sorted before being compared
        // with a list written in sorted order.
        QStringList names{named[0][0].toString(), named[1][0].toString()};
        names.sort();
        QCOMPARE(names, (QStringList{Own + instance, Mpris + instance}));
    }

    void noBus() {
        FakeCommandTarget target;
        BusService service(target, u"example.announcer"_qs);
        // The address leads nowhere, so the connection is not open, and start has to report that
        // by returning false.
        QVERIFY(!service.start(
            QDBusConnection::connectToBus(u"unix:path=/nonexistent"_qs, u"nobus"_qs)));
    }

public Q_SLOTS:
    // The signal also carries changes of other interfaces at the same path, so only the player's
    // are kept. With no list set, they are dropped.
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList&) {
        if (m_told && interface == PlayerInterface)
            m_told->append(changed);
    }

private:
    // Not owned: set by mprisPlayer while it listens, and null otherwise.
    QList<QVariantMap>* m_told{nullptr};
};

QTEST_GUILESS_MAIN(TestDBus)
#include "test_dbus.moc"
