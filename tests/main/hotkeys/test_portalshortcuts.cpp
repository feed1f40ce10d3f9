// SPDX-License-Identifier: GPL-3.0-or-later
#include "portalglobalshortcuts.h"
#include "portalshortcut.h"
#include "privatebus.h"
#include "shortcutkeys.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>

using namespace announcer;

namespace {

using Grab = IGlobalShortcuts::Grab;
// Requests and sessions get their object paths below this one.
const QString DesktopPath = u"/org/freedesktop/portal/desktop"_qs;
const QString Interface = u"org.freedesktop.portal.GlobalShortcuts"_qs;

//! A desktop portal with GlobalShortcuts as freedesktop.org documents it:
//! each call answers with a request object whose Response follows. It binds
//! every shortcut but those named in refuse.
class FakePortal : public QDBusVirtualObject {
public:
    explicit FakePortal(QDBusConnection bus)
        : m_bus{std::move(bus)} {}

    // Compared with preferred_trigger, so the names are in the portal's spelling: CTRL+ALT+2, not
    // Ctrl+Alt+2.
    QStringList refuse;
    // What the latest BindShortcuts was granted, not a sum over the calls.
    QList<PortalShortcut> bound;
    QString session;

    [[nodiscard]] QString introspect(const QString&) const override { return {}; }
    // Calls are told apart by member name alone. Returning true tells QtDBus that the message has
    // been dealt with, so it sends no error reply of its own.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        const QString member = message.member();
        // The caller's unique name becomes a path element as the portal documents it: ":1.42"
        // loses its colon and turns into "1_42".
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        // Whichever property is asked for, the answer is 1 in a variant; the test sees it as
        // version().
        if (member == u"Get") {
            m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            return true;
        }
        if (member == u"Close") {
            session.clear();
            m_bus.send(message.createReply());
            return true;
        }
        // Both portal calls carry their options as the last argument. Get and Close have no such
        // map, so they must be answered before this line.
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().constLast());
        const QString request = DesktopPath + u"/request/"_qs + sender + u'/' +
                                options.value(u"handle_token"_qs).toString();
        // The path follows from the sender and the token, so a caller can work it out and listen
        // for the Response before it calls.
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QVariantMap results;
        if (member == u"CreateSession") {
            session = DesktopPath + u"/session/"_qs + sender + u'/' +
                      options.value(u"session_handle_token"_qs).toString();
            // The portal's interface has the session handle as a plain string here, not as an
            // object path.
            results.insert(u"session_handle"_qs, session);
        } else if (member == u"BindShortcuts") {
            QList<PortalShortcut> asked;
            // Argument 0 is the session. The list at 1 arrives undecoded, as a QDBusArgument that
            // has to be streamed out.
            message.arguments().at(1).value<QDBusArgument>() >> asked;
            bound.clear();
            for (const PortalShortcut& b : asked) {
                if (!refuse.contains(b.properties.value(u"preferred_trigger"_qs).toString()))
                    bound.append(b);
            }
            results.insert(u"shortcuts"_qs, QVariant::fromValue(bound));
        }
        QDBusMessage response = QDBusMessage::createSignal(
            request, u"org.freedesktop.portal.Request"_qs, u"Response"_qs);
        // Code 0 stands for success even when a key was refused: the refusal shows only by its
        // absence from the shortcuts in results.
        response << uint(0) << results;
        m_bus.send(response);
        return true;
    }

    // The id is sent without a look at bound, so a test can also send a key that was refused.
    void press(const QString& id) {
        QDBusMessage signal = QDBusMessage::createSignal(DesktopPath, Interface, u"Activated"_qs);
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(0)
               << QVariantMap();
        m_bus.send(signal);
    }

private:
    QDBusConnection m_bus;
};

} // namespace

// Each test has a PrivateBus of its own, with the program and the fake portal on separate
// connections, as they would be on a desktop.
class TestPortalShortcuts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtDBus can carry a list of PortalShortcut in a message only once the type is registered, so
    // this comes before the tests.
    void initTestCase() { PortalShortcut::Register(); }

    //! The keys are bound in a session of their own, each as the desktop
    //! answers; a press of one the desktop bound comes as activated.
    void keysArePortalShortcutInASession() {
        PrivateBus bus;
        QVERIFY(bus.IsUp());
        QDBusConnection desktop = bus.Connect(u"desktop"_qs);
        FakePortal portal(desktop);
        // SubPath brings calls on the paths below to the fake as well; a session's Close arrives
        // on such a path.
        QVERIFY(desktop.registerVirtualObject(DesktopPath, &portal, QDBusConnection::SubPath));
        QVERIFY(desktop.registerService(u"org.freedesktop.portal.Desktop"_qs));
        portal.refuse = {u"CTRL+ALT+2"_qs};

        PortalGlobalShortcuts shortcuts(bus.Connect(u"program"_qs));
        // Whether there is a portal is learnt over the bus, so the answers below hold only once
        // known() is true.
        QTRY_VERIFY(shortcuts.known());
        QVERIFY(shortcuts.isAvailable());
        QCOMPARE(shortcuts.version(), 1u);
        QVERIFY(shortcuts.description().contains(u"GlobalShortcuts"_qs));

        QSignalSpy changed(&shortcuts, &IGlobalShortcuts::grabsChanged);
        QSignalSpy activated(&shortcuts, &IGlobalShortcuts::activated);
        // The portal's answer comes later, hence Pending. That a sequence of two chords is no key
        // is clear at once.
        QCOMPARE(
            shortcuts.setKeys(ShortcutKeys({u"Ctrl+Alt+S"_qs, u"Ctrl+Alt+2"_qs, u"Ctrl+A, B"_qs})),
            (QList<Grab>{Grab::Pending, Grab::Pending, Grab::NotAKey}));
        QTRY_COMPARE(changed.size(), 1);
        // The list keeps the order of setKeys: key 1 was left out of the portal's answer and so is
        // Refused.
        QCOMPARE(changed[0][0].value<QList<Grab>>(),
                 (QList<Grab>{Grab::Taken, Grab::Refused, Grab::NotAKey}));
        // Only Ctrl+Alt+S: had the two-chord sequence been sent, the fake would have bound it too.
        QCOMPARE(portal.bound.size(), 1);
        QCOMPARE(portal.bound[0].properties.value(u"description"_qs).toString(), u"Ctrl+Alt+S"_qs);

        portal.press(u"key0"_qs);
        portal.press(u"key1"_qs); // refused: never the program's
        QTRY_COMPARE(activated.size(), 1);
        // The wait above ends at the first signal; this gives a wrong second one time to arrive.
        QTest::qWait(100);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated[0][0].toInt(), 0);

        // New keys: a new session, the old one closed.
        const QString first = portal.session;
        shortcuts.setKeys(ShortcutKeys({u"Ctrl+Alt+X"_qs}));
        // The second grabsChanged marks the new binding as answered; before that the session may
        // still be the old one.
        QTRY_COMPARE(changed.size(), 2);
        QVERIFY(portal.session != first);
    }

    // With nobody owning the portal's name, known() must still become true, and setKeys answers
    // Refused at once instead of Pending.
    void noPortal() {
        PrivateBus bus;
        QVERIFY(bus.IsUp());
        PortalGlobalShortcuts shortcuts(bus.Connect(u"alone"_qs));
        QTRY_VERIFY(shortcuts.known());
        QVERIFY(!shortcuts.isAvailable());
        QCOMPARE(shortcuts.setKeys(ShortcutKeys({u"Ctrl+Alt+S"_qs})), QList<Grab>{Grab::Refused});
    }
};

QTEST_GUILESS_MAIN(TestPortalShortcuts)
#include "test_portalshortcuts.moc"
