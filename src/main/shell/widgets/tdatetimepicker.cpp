// SPDX-License-Identifier: GPL-3.0-or-later
#include "tdatetimepicker.h"

#include "timetext.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <utility>

namespace {

// Longer than any time, with room for a typo.
constexpr qsizetype MaxTyped = 16;

const QColor NoTimeColor{0xc0, 0x30, 0x20};

QString noTimeText() {
    return QCoreApplication::translate("TDateTimePicker",
                                       "不是有效的时间：请输入如 22:00 或 22:00:00 的时间");
}

//! True for a typed time with its seconds ("14:20:00", "9:05:07",
//! "142000"), which no further key can extend.
bool isWholeTime(QStringView typed) {
    qsizetype digits = 0;
    qsizetype others = 0;
    for (const QChar c : typed) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (!c.isSpace())
            ++others;
    }
    return others == 2 || (others == 0 && digits == 6);
}

} // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent)
    : QDateTimeEdit(parent) {
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { OnTextReplaced(text); });
    connect(this, &QDateTimeEdit::dateTimeChanged, this,
            [this] { OnTextReplaced(textFromDateTime(dateTime())); });
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        m_clicked = true;
    return QDateTimeEdit::eventFilter(watched, event);
}

bool TDateTimePicker::hasTime() const {
    return !m_typing || typedTime().isValid();
}

bool TDateTimePicker::event(QEvent* event) {
    // While typing, Esc gives the typing up here instead of reaching the
    // window's own use of the key.
    if (event->type() == QEvent::ShortcutOverride && m_typing &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    if (!m_typing)
        return QDateTimeEdit::event(event);
    // The spin box writes its time into the field again on many occasions
    // (leaving the field, being shown, a change of style): typed text that
    // is no time stays all the same.
    bool handled = false;
    {
        const QScopedValueRollback keep(m_keepTyped, true);
        handled = QDateTimeEdit::event(event);
    }
    if (m_typing && !m_keepTyped && lineEdit()->text() != m_typed)
        writeField(m_typed);
    return handled;
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        // A modifier pressed on its own (Shift before ":") is no typing.
        QDateTimeEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    const bool clicked = std::exchange(m_clicked, false);
    const QChar c = text.size() == 1 ? text.front() : QChar();
    // Shift is part of typing: on most keyboards ":" needs it.
    const bool plain =
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    const bool printable = plain && !c.isNull() && c.isPrint();
    const bool erase =
        plain && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete);

    if (!m_typing) {
        if (((printable && !c.isSpace()) || erase) && wholeTextSelected()) {
            m_before = dateTime();
            m_typing = true;
            m_typed.clear();
            if (erase) {
                showTyped();
                event->accept();
                return;
            }
        } else {
            // A click leaves the cursor inside a section without selecting
            // it; typing there replaces that section, as with a selection.
            if (clicked && printable && c.isDigit() && !lineEdit()->hasSelectedText() &&
                currentSection() != NoSection)
                setSelectedSection(currentSection());
            QDateTimeEdit::keyPressEvent(event);
            return;
        }
    }

    // Text selected whole (a double-click, select-all) is typed over.
    if ((printable || erase) && lineEdit()->hasSelectedText() && wholeTextSelected())
        m_typed.clear();
    if (printable) {
        if (m_typed.size() < MaxTyped)
            m_typed += c;
        showTyped();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        m_typed.chop(1);
        showTyped();
        event->accept();
        return;
    case Qt::Key_Delete:
        // The typed text is edited at its end only.
        event->accept();
        return;
    case Qt::Key_Escape:
        giveUpTyping();
        event->accept();
        return;
    default:
        if (event->matches(QKeySequence::SelectAll)) {
            // Selected whole, the text is typed over by the next key.
            lineEdit()->selectAll();
            event->accept();
            return;
        }
        // Enter, the arrow keys and the rest act on a time; on text that is
        // no time they do nothing but mark it.
        if (!finishTyping()) {
            event->accept();
            return;
        }
        break;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void TDateTimePicker::focusOutEvent(QFocusEvent* event) {
    if (m_typing)
        finishTyping();
    QDateTimeEdit::focusOutEvent(event);
}

void TDateTimePicker::mousePressEvent(QMouseEvent* event) {
    if (m_typing && !finishTyping()) {
        event->accept();
        return;
    }
    QDateTimeEdit::mousePressEvent(event);
}

void TDateTimePicker::wheelEvent(QWheelEvent* event) {
    if (m_typing && !finishTyping()) {
        event->accept();
        return;
    }
    QDateTimeEdit::wheelEvent(event);
}

bool TDateTimePicker::wholeTextSelected() const {
    const QLineEdit* edit = lineEdit();
    return edit->text().isEmpty() || edit->selectedText() == edit->text();
}

QTime TDateTimePicker::typedTime() const {
    // The display format's separator (the regional time separator).
    QChar separator = u':';
    for (const QChar c : displayFormat()) {
        if (!c.isLetterOrNumber() && !c.isSpace() && c != u'\'') {
            separator = c;
            break;
        }
    }
    return announcer::TimeText::parseTypedTime(m_typed, separator);
}

void TDateTimePicker::showTyped() {
    const QTime typed = typedTime();
    if (typed.isValid() && isWholeTime(m_typed)) {
        // Nothing more can follow a time with its seconds.
        finishTyping();
        return;
    }
    if (typed.isValid()) {
        setMarked(false);
        if (typed != time()) {
            const QScopedValueRollback committing(m_keepTyped, true);
            setTime(typed);
        }
    }
    writeField(m_typed);
    update();
}

bool TDateTimePicker::finishTyping() {
    const QTime typed = typedTime();
    if (!typed.isValid()) {
        setMarked(true);
        return false;
    }
    m_typing = false;
    m_typed.clear();
    setMarked(false);
    {
        const QScopedValueRollback committing(m_keepTyped, true);
        setTime(typed);
    }
    // setTime leaves the text alone when the time does not change.
    writeField(textFromDateTime(dateTime()));
    return true;
}

void TDateTimePicker::giveUpTyping() {
    m_typing = false;
    m_typed.clear();
    setMarked(false);
    {
        const QScopedValueRollback restoring(m_keepTyped, true);
        setDateTime(m_before);
    }
    writeField(textFromDateTime(dateTime()));
}

void TDateTimePicker::writeField(const QString& text) {
    // Neither the spin box's reading of the text nor its validator (which
    // would pad or mend typed text) takes part.
    const QScopedValueRollback writing(m_keepTyped, true);
    QLineEdit* edit = lineEdit();
    const QSignalBlocker block(edit);
    const QValidator* validator = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setCursorPosition(int(text.size()));
    edit->setValidator(validator);
}

void TDateTimePicker::setMarked(bool marked) {
    if (marked == m_marked)
        return;
    m_marked = marked;
    if (marked) {
        QPalette palette = lineEdit()->palette();
        palette.setColor(QPalette::Text, NoTimeColor);
        lineEdit()->setPalette(palette);
    } else {
        // Back to the palette the field inherits.
        lineEdit()->setPalette(QPalette());
    }
    setToolTip(marked ? noTimeText() : QString());
    setAccessibleDescription(marked ? noTimeText() : QString());
}

void TDateTimePicker::OnTextReplaced(const QString& text) {
    // A time or a text set from outside (a row loaded into the picker) ends
    // the typing.
    if (!m_typing || m_keepTyped || text == m_typed)
        return;
    m_typing = false;
    m_typed.clear();
    setMarked(false);
}
