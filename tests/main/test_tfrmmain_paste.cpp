// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorguard.h"
#include "mainwindowfixture.h"
#include "tdatetimepicker.h"
#include "xvfbserver.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

bool g_haveDisplay = false;

enum class Clipboard { Cleared, NoFormats, Text };

//! Puts the given content on both the clipboard and the primary selection.
void SetClipboard(Clipboard content) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        switch (content) {
        case Clipboard::Cleared:
            clipboard->clear(mode);
            break;
        case Clipboard::NoFormats:
            clipboard->setMimeData(new QMimeData, mode);
            break;
        case Clipboard::Text:
            clipboard->setText(u"粘贴"_qs, mode);
            break;
        }
    }
}

//! The text a text input shows.
QString TextOf(QWidget* input) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(input))
        return memo->toPlainText();
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        return edit->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input))
        return spin->text();
    return {};
}

//! Where a middle click lands for a text input: the memo's viewport, the
//! picker's inner line edit, the edit itself.
QWidget* ClickTarget(QWidget* input) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(input))
        return memo->viewport();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input))
        return spin->findChild<QLineEdit*>();
    return input;
}

} // namespace

// Pasting into the window's text inputs through the X clipboard: ctrl+V,
// shift+Insert and a middle click, with a clipboard that holds nothing, one
// whose owner offers no format, and one that holds text.
class TestTFrmMainPaste : public QObject {
    Q_OBJECT
private:
    MainWindowFixture m_fixture;
    std::unique_ptr<TFrmMain> m_window;

private Q_SLOTS:
    void initTestCase() {
        if (!g_haveDisplay)
            QSKIP("Xvfb could not be started");
        QVERIFY(QGuiApplication::clipboard()->supportsSelection());
        ErrorGuard::setSink([](const QString& m) { QFAIL(qPrintable(m)); });
        m_window = m_fixture.Make();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { m_window.reset(); }

    // Every text input of the window is in the table below.
    void everyTextInputIsCovered() {
        QStringList inputs;
        for (QWidget* w : m_window->findChildren<QWidget*>()) {
            const bool nested = qobject_cast<QAbstractSpinBox*>(w->parentWidget());
            if (!nested && (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                            qobject_cast<QAbstractSpinBox*>(w)))
                inputs << w->objectName();
        }
        inputs.sort();
        QCOMPARE(inputs, (QStringList{u"dtp1"_qs, u"lbledt2"_qs, u"mmo1"_qs, u"ruleDate"_qs,
                                      u"ruleFrom"_qs, u"ruleTimes"_qs, u"ruleUntil"_qs}));
    }

    void pasteSurvivesAnyClipboard_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<Clipboard>("content");
        QTest::addColumn<bool>("pastes"); // text lands in the input
        for (const char* input :
             {"mmo1", "lbledt2", "dtp1", "ruleDate", "ruleFrom", "ruleUntil", "ruleTimes"}) {
            const QByteArray name(input);
            QTest::newRow(name + ", cleared") << input << Clipboard::Cleared << false;
            QTest::newRow(name + ", no formats") << input << Clipboard::NoFormats << false;
            // The time and date pickers take no text that is not a time or
            // date, nor the count a text that is no number.
            QTest::newRow(name + ", text")
                << input << Clipboard::Text << (name == "mmo1" || name == "lbledt2");
        }
    }
    void pasteSurvivesAnyClipboard() {
        QFETCH(QString, input);
        QFETCH(Clipboard, content);
        QFETCH(bool, pastes);
        auto* w = m_window->findChild<QWidget*>(input);
        QVERIFY(w);
        m_window->pgc1->setCurrentWidget(input.startsWith(u"rule"_qs) ? m_window->ts2
                                                                      : w->parentWidget());
        // The rule's dates take input while their choice is on.
        for (QAbstractButton* button : m_window->ts2->findChildren<QAbstractButton*>()) {
            if ((input == u"ruleDate"_qs && button->text() == u"仅一次："_qs) ||
                (input != u"ruleDate"_qs && button->text() == u"每周："_qs) ||
                button->text() == u"只在这段日期内播放："_qs)
                button->setChecked(true);
        }
        QVERIFY(w->isEnabled());
        w->setFocus();
        const QString before = TextOf(w);

        // Each way pastes once more where text can land, and changes nothing
        // where there is no text.
        int expected = 0;
        const auto check = [&](const char* how) {
            if (pastes)
                ++expected;
            QVERIFY2(TextOf(w).count(u"粘贴"_qs) == expected, how);
            if (!pastes)
                QVERIFY2(TextOf(w) == before, how);
        };
        SetClipboard(content);
        QTest::keySequence(w, QKeySequence::Paste);
        check("ctrl+V");
        QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
        check("shift+Insert");
        QTest::mouseClick(ClickTarget(w), Qt::MiddleButton);
        check("middle click");
    }
};

int main(int argc, char** argv) {
    return RunOnXvfb<TestTFrmMainPaste>(argc, argv, g_haveDisplay);
}

#include "test_tfrmmain_paste.moc"
