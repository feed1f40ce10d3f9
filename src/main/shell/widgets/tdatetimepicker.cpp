/*
 * Collects a time typed over the whole text and otherwise leaves the input to QDateTimeEdit. While
 * m_typing is set, m_typed holds the characters and the line edit merely mirrors them. TakeTyped()
 * ends this state with a new time and GiveUpTyping() with the old one; both put the text back in
 * step with the value, which the base class relies on when it handles the next event.
 */
#include "tdatetimepicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

// The longest whole time: "HH:MM:SS".
constexpr qsizetype MaxTyped = 8;

bool IsDigit(QChar c) {
    // QChar::isDigit() would also accept the digits of other scripts, which the patterns in
    // TypedTime() do not match.
    return c >= u'0' && c <= u'9';
}

} // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent)
    : QDateTimeEdit(parent) {}

bool TDateTimePicker::event(QEvent* event) {
    // While typing, Esc gives the typing up here instead of reaching the
    // window's own use of the key.
    if (event->type() == QEvent::ShortcutOverride && m_typing &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Esc as an ordinary key press, so it reaches
        // keyPressEvent() and not a shortcut.
        event->accept();
        return true;
    }
    return QDateTimeEdit::event(event);
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Keys that yield no single character leave c null, and so count neither as digit nor as
    // separator.
    const QChar c = text.size() == 1 ? text.front() : QChar();
    // Shift is part of typing: on most keyboards ":" needs it.
    const bool plain =
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    const bool digit = plain && IsDigit(c);
    const bool separator = plain && !c.isNull() && IsSeparator(c);
    const bool erase = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;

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

    if (!m_typing) {
        // A digit or an erasing key starts the typing; a separator does not, since a time cannot
        // begin with one.
        if ((digit || (erase && plain)) && WholeTextSelected()) {
            m_typing = true;
            m_typed.clear();
            // Erasing starts with an empty field. A starting digit goes on to the common branch
            // below, which stores it.
            if (erase) {
                ShowTyped();
                event->accept();
                return;
            }
        } else {
            QDateTimeEdit::keyPressEvent(event);
            return;
        }
    }

    if (digit || separator) {
        // Characters beyond the eighth are dropped, yet the key is still consumed.
        if (m_typed.size() < MaxTyped)
            m_typed += c;
        ShowTyped();
        // The result is not needed: an incomplete time just waits for more keys. "142000" is taken
        // at its sixth character, "9:05:07" at its seventh.
        TakeTyped();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Chopping an empty string is harmless, and the typing goes on with an empty field.
        m_typed.chop(1);
        ShowTyped();
        event->accept();
        return;
    case Qt::Key_Escape:
        GiveUpTyping();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!TakeTyped())
            GiveUpTyping();
        break;
    default:
        // The old text comes back first, so the base class applies the key to the time and not to
        // half-typed characters. Delete ends up here too once typing has begun.
        GiveUpTyping();
        break;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void TDateTimePicker::focusOutEvent(QFocusEvent* event) {
    if (m_typing && !TakeTyped())
        GiveUpTyping();
    QDateTimeEdit::focusOutEvent(event);
}

void TDateTimePicker::mousePressEvent(QMouseEvent* event) {
    if (m_typing)
        GiveUpTyping();
    QDateTimeEdit::mousePressEvent(event);
}

void TDateTimePicker::wheelEvent(QWheelEvent* event) {
    if (m_typing)
        GiveUpTyping();
    QDateTimeEdit::wheelEvent(event);
}

bool TDateTimePicker::WholeTextSelected() const {
    const QLineEdit* edit = lineEdit();
    // An emptied field has nothing to select, so it counts as wholly selected.
    return edit->text().isEmpty() || edit->selectedText() == edit->text();
}

bool TDateTimePicker::IsSeparator(QChar c) const {
    if (c == u':')
        return true;
    // The display format's own separators (the regional time separator).
    const QString format = displayFormat();
    // Letters are ruled out because the format contains them as its field codes, such as "HH".
    return !c.isLetterOrNumber() && !c.isSpace() && format.contains(c);
}

QTime TDateTimePicker::TypedTime() const {
    // With separators the hour may have one digit; without them six digits are required, as five
    // could be split in more than one way.
    static const QRegularExpression withSeparators(
        QStringLiteral("^(\\d{1,2})\\D(\\d{2})\\D(\\d{2})$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch match = withSeparators.match(m_typed);
    if (!match.hasMatch())
        match = digitsOnly.match(m_typed);
    if (!match.hasMatch())
        return {};
    // Numbers out of range, such as 25:00:00, make an invalid QTime, which TakeTyped() refuses.
    return QTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

void TDateTimePicker::ShowTyped() {
    // The edit's own reading of its text is kept out until a time is taken.
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
    update();
}

bool TDateTimePicker::TakeTyped() {
    const QTime time = TypedTime();
    if (!time.isValid())
        return false;
    // Cleared before setTime(), whose signals may lead to code that asks IsTyping().
    m_typing = false;
    m_typed.clear();
    setTime(time);
    // setTime leaves the text alone when the time does not change.
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
    return true;
}

void TDateTimePicker::GiveUpTyping() {
    m_typing = false;
    m_typed.clear();
    const QSignalBlocker block(lineEdit());
    // Typing did not touch the edit's value, so its text form is the time as it was.
    lineEdit()->setText(textFromDateTime(dateTime()));
}
