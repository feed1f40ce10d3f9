// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTimeEdit>

//! The time picker: a date-time edit showing a time of day in its display
//! format, its sections edited with the arrow keys, the wheel and typing as
//! usual. A click into a section followed by typing edits that section.
//!
//! A whole time can also be typed at once: with the whole text selected (or
//! the field emptied), what is typed is collected and shown as typed, and the
//! picker's time follows it whenever it is a time (TimeText::ParseTypedTime:
//! "22:00", "9:05", "14:20:00", "142000"...). Enter or leaving the field ends
//! the typing and shows the time in the display format; Esc gives the typing
//! up and shows the time as it was before. Text that is no time is never
//! replaced by another time: it stays as typed, marked (red, with a tooltip
//! and an accessible description saying so), HasTime() is false, and the
//! arrow keys and the wheel do nothing until it is mended, typed afresh or
//! given up. The date part is never touched by typing.
class TDateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    //! True while typed text is shown instead of the time in the display format.
    [[nodiscard]] bool isTyping() const noexcept { return m_typing; }
    //! False while the picker shows typed text that is no time.
    [[nodiscard]] bool hasTime() const;
    //! True while the picker marks its text as no time.
    [[nodiscard]] bool isMarked() const noexcept { return m_marked; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    [[nodiscard]] bool wholeTextSelected() const;
    //! The time the typed text makes, or an invalid time.
    [[nodiscard]] QTime typedTime() const;
    //! Shows the typed text; the picker's time follows it when it is a time.
    void showTyped();
    //! Ends the typing with the typed time, shown in the display format;
    //! false (and the text marked) when the typed text is no time.
    bool finishTyping();
    //! Gives the typing up and shows the time as it was.
    void giveUpTyping();
    //! Writes the field's text as it stands, the cursor at its end.
    void writeField(const QString& text);
    void setMarked(bool marked);
    //! Ends a typing someone else ended by setting the time.
    void OnTextReplaced(const QString& text);

    bool m_typing{false};
    bool m_marked{false};
    //! A click placed the cursor in the field since the last key.
    bool m_clicked{false};
    //! Set while the picker itself writes the field (a time taken, the spin
    //! box's own updates): no one else ended the typing.
    bool m_keepTyped{false};
    QString m_typed;
    //! The time before the typing began, for Esc.
    QDateTime m_before;
};
