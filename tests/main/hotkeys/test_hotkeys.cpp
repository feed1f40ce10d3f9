// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakecommandtarget.h"
#include "hotkeycontroller.h"
#include "hotkeydialog.h"
#include "hotkeysettings.h"
#include "keychord.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

using Grab = IGlobalShortcuts::Grab;

//! Shortcuts that give each key the outcome asked for.
class FakeShortcuts : public IGlobalShortcuts {
public:
    // Read afresh at each setKeys call: while false each key is answered with Refused, whatever
    // outcomes says. A change therefore shows only at the next apply.
    bool available{true};
    // The last set handed over, replaced whole. An empty list after an apply means that the keys
    // were given up.
    QList<Shortcut> keys;
    //! The outcome for a key's text; Taken for the rest.
    QMap<QString, Grab> outcomes;

    [[nodiscard]] bool isAvailable() const override { return available; }
    [[nodiscard]] QString description() const override { return u"fake"_qs; }
    QList<Grab> setKeys(const QList<Shortcut>& set) override {
        keys = set;
        QList<Grab> grabs;
        // One grab for each shortcut, in the same order: answer i belongs to key i.
        for (const Shortcut& s : set)
            grabs.append(available ? outcomes.value(s.key.toString(), Grab::Taken) : Grab::Refused);
        return grabs;
    }
    // The index is not checked against keys, so a test can send a press after the keys were given
    // up.
    void press(int index) { Q_EMIT activated(index); }
};

} // namespace

// The tests climb from a single key to the dialog: conversion, settings file, controller, dialog.
// The last two reach the keys through a factory that makes a FakeShortcuts, so no real key is
// grabbed.
class TestHotkeys : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
private Q_SLOTS:
    // The user's settings go to a folder of the test's own.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path())); }

    // A row with modifiers of -1 is one that must give no chord; its keysym is then not compared.
    void keyChords_data() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("portal");
        // The text serves twice, as the row's name and as the sequence to parse.
        const auto row = [](const char* text, uint keysym, int modifiers, const char* portal) {
            QTest::newRow(text) << QString::fromLatin1(text) << keysym << modifiers
                                << QString::fromLatin1(portal);
        };
        constexpr int C = KeyChord::ControlMask, A = KeyChord::Mod1Mask, S = KeyChord::ShiftMask,
                      M = KeyChord::Mod4Mask;
        // The letter is a capital in the sequence only: the keysym and the portal's trigger have
        // the small one, and no ShiftMask is expected.
        row("Ctrl+Alt+S", 's', C | A, "CTRL+ALT+s");
        row("Ctrl+Alt+1", '1', C | A, "CTRL+ALT+1");
        row("Shift+F12", 0xffc9, S, "SHIFT+F12");
        row("Meta+Space", ' ', M, "LOGO+Space");
        row("Ctrl+Del", 0xffff, C, "CTRL+Del");
        row("Media Stop", 0x1008ff15, 0, "Media Stop");
        // Here the comma is the key itself. In the next row it parts two chords pressed in turn,
        // which one grab cannot express, so no chord is expected.
        row("Ctrl+,", ',', C, "CTRL+,");
        row("Ctrl+A, B", 0, -1, "");
        row("", 0, -1, "");
    }
    void keyChords() {
        QFETCH(QString, sequence);
        QFETCH(uint, keysym);
        QFETCH(int, modifiers);
        QFETCH(QString, portal);
        // PortableText keeps the key names the same whatever the language of the machine.
        const QKeySequence key = QKeySequence::fromString(sequence, QKeySequence::PortableText);
        const std::optional<KeyChord> chord = KeyChord::fromSequence(key);
        QCOMPARE(bool(chord), modifiers >= 0);
        // An empty optional must not be dereferenced; the rows with -1 stop at the check above.
        if (chord)
            QCOMPARE(*chord, (KeyChord{keysym, std::uint16_t(modifiers)}));
        // Checked for the rows without a chord too: portalTrigger has to agree with fromSequence
        // on what is no key.
        QCOMPARE(KeyChord::portalTrigger(key), portal);
    }

    void settingsAreKept() {
        QTemporaryDir dir;
        QSettings file(dir.filePath(u"announcer.ini"_qs), QSettings::IniFormat);
        // Nothing is in the file yet, so this load shows the defaults: off, Ctrl+Alt+S to stop, no
        // entries.
        const HotkeySettings defaults = HotkeySettings::load(file);
        QCOMPARE(defaults.enabled, false);
        QCOMPARE(defaults.stopAll, QKeySequence(u"Ctrl+Alt+S"_qs));
        QVERIFY(defaults.entries.isEmpty());

        HotkeySettings set;
        set.enabled = true;
        // A stop key the user cleared must be read back as cleared, not as the default Ctrl+Alt+S.
        set.stopAll = QKeySequence();
        // Chinese text and a "=", which parts key from value in an INI file, have to come back
        // unchanged.
        set.entries = {{u"欢迎语音"_qs, u"欢迎光临"_qs, QKeySequence(u"Ctrl+Alt+1"_qs)},
                       {u""_qs, u"a=b"_qs, QKeySequence(u"Meta+F5"_qs)}};
        set.save(file);
        file.sync();
        QSettings again(dir.filePath(u"announcer.ini"_qs), QSettings::IniFormat);
        QCOMPARE(HotkeySettings::load(again), set);
        // Fewer entries later: the old ones are gone.
        set.entries.removeLast();
        set.save(again);
        QCOMPARE(HotkeySettings::load(again), set);
    }

    //! While on, the keys go to the desktop (the stop key first) and a press
    //! does its command with the origin 快捷键; off, none are held.
    void pressesRunCommands() {
        FakeCommandTarget target;
        // The catalogue holds g|a only; the entry g|gone below has nothing to play.
        target.list = {{u"g"_qs, u"a"_qs, true}};
        FakeShortcuts* shortcuts = nullptr;
        // The controller owns what the factory makes, and the test keeps a plain pointer to it.
        // While that pointer is null, the factory has not been called.
        HotkeyController controller(target, [&shortcuts] {
            auto made = std::make_unique<FakeShortcuts>();
            shortcuts = made.get();
            return made;
        });
        HotkeySettings settings;
        // The stop key keeps its default and takes index 0, so these entries become keys 1 and 2.
        settings.entries = {{u"g"_qs, u"a"_qs, QKeySequence(u"Ctrl+Alt+1"_qs)},
                            {u"g"_qs, u"gone"_qs, QKeySequence(u"Ctrl+Alt+2"_qs)}};
        controller.apply(settings);
        QVERIFY2(!shortcuts, "off: the desktop is not asked");
        QVERIFY(controller.grabs().isEmpty());

        settings.enabled = true;
        controller.apply(settings);
        QVERIFY(shortcuts);
        // The stop key and two entries make three: an entry missing from the catalogue still has
        // its key grabbed.
        QCOMPARE(shortcuts->keys.size(), 3);
        QCOMPARE(shortcuts->keys[0].key, QKeySequence(u"Ctrl+Alt+S"_qs));
        QCOMPARE(controller.grabs(), QList<Grab>(3, Grab::Taken));
        shortcuts->press(1);
        shortcuts->press(2); // its entry is no longer in the catalogue
        shortcuts->press(0);
        // Three presses, two calls: key 1 plays g|a, key 2 finds no entry and does nothing, key 0
        // stops. The calls stand in the order of the presses, so the stop comes second.
        QCOMPARE(target.calls.size(), 2);
        QCOMPARE(target.calls[0].what + u' ' + target.calls[0].argument, u"entry g|a"_qs);
        QCOMPARE(target.calls[1].what, u"stop"_qs);
        for (const auto& call : target.calls)
            QCOMPARE(call.origin, PlayOrigin::Hotkey);

        settings.enabled = false;
        controller.apply(settings);
        // Switching off hands over an empty set and keeps the object, which is why the pointer can
        // still be used here.
        QVERIFY(shortcuts->keys.isEmpty());
        // A press that still arrives after switching off must run nothing: the count stays at 2.
        shortcuts->press(0);
        QCOMPARE(target.calls.size(), 2);
    }

    //! The dialog shows what each key came to, keeps what it applies, and
    //! stays open while a key is not the program's.
    void dialogTellsEachKey() {
        FakeCommandTarget target;
        FakeShortcuts* shortcuts = nullptr;
        HotkeyController controller(target, [&shortcuts] {
            auto made = std::make_unique<FakeShortcuts>();
            // The text must be spelt as QKeySequence::toString() gives it, or the fake falls back
            // to Taken.
            made->outcomes.insert(u"Ctrl+Alt+H"_qs, Grab::HeldElsewhere);
            shortcuts = made.get();
            return made;
        });
        controller.apply(HotkeySettings::load());
        HotkeyDialog dialog(
            controller,
            {{u"g"_qs, u"a"_qs, true}, {u"g"_qs, u"网址"_qs, false}, {u"g"_qs, u"b"_qs, true}});
        QCOMPARE(dialog.entryBox()->count(), 2); // sounds only
        QCOMPARE(dialog.stopAllStatus()->text(), u"未启用"_qs);

        dialog.enabledBox()->setChecked(true);
        // The web entry is left out of the box, so index 1 is b, although b is third in the list.
        dialog.entryBox()->setCurrentIndex(1);
        dialog.entryKeyEdit()->setKeySequence(QKeySequence(u"Ctrl+Alt+H"_qs));
        dialog.addButton()->click();
        dialog.entryBox()->setCurrentIndex(0);
        dialog.entryKeyEdit()->setKeySequence(QKeySequence(u"Ctrl+Alt+1"_qs));
        dialog.addButton()->click();
        QCOMPARE(dialog.table()->rowCount(), 2);
        // Adding only fills the table; the desktop is first asked at apply().
        QCOMPARE(dialog.table()->item(0, 2)->text(), u"未应用"_qs);

        // A child widget counts as visible only while its window is shown, and the checks on the
        // command line further down depend on that.
        dialog.show();
        // One key held elsewhere is enough for false, though the stop key and Ctrl+Alt+1 were got.
        QVERIFY(!dialog.apply());
        QCOMPARE(dialog.stopAllStatus()->text(), u"有效"_qs);
        QCOMPARE(dialog.table()->item(0, 2)->text(), u"已被其他程序占用"_qs);
        QCOMPARE(dialog.table()->item(1, 2)->text(), u"有效"_qs);
        // The choice is saved even when apply() returns false, with the key that was not got.
        QCOMPARE(HotkeySettings::load(), dialog.chosen());
        QCOMPARE(HotkeySettings::load().entries[0].caption, u"b"_qs);

        // A key given to a second entry leaves the first.
        dialog.entryKeyEdit()->setKeySequence(QKeySequence(u"Ctrl+Alt+1"_qs));
        dialog.entryBox()->setCurrentIndex(1);
        dialog.addButton()->click();
        // Ctrl+Alt+1 was the key of a. Giving it to b replaces that row, so there are two rows and
        // not three.
        QCOMPARE(dialog.table()->rowCount(), 2);
        QCOMPARE(dialog.chosen().entries[1].caption, u"b"_qs);

        // Where the desktop gives no global keys: the command line to bind.
        QVERIFY(!dialog.commandLine()->isVisible());
        shortcuts->available = false;
        // The fake now answers Refused for each key, which the dialog learns only by applying
        // again.
        QVERIFY(!dialog.apply());
        QVERIFY(dialog.commandLine()->isVisible());
        QVERIFY(dialog.commandLine()->text().contains(u"announcer --stop"_qs));
        QVERIFY(dialog.noticeLabel()->text().contains(u"不提供全局快捷键"_qs));
    }
};

QTEST_MAIN(TestHotkeys)
#include "test_hotkeys.moc"
