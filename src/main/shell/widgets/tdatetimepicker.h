#pragma once

#include <QDateTimeEdit>

//! The time picker: a date-time edit showing a time of day in its display
//! format, its sections edited with the arrow keys, the wheel and typing as
//! usual.
//!
//! A whole time can also be typed at once: with the whole text selected (or
//! the field emptied), digits and separators are collected as typed, and the
//! time is taken as soon as they make one, with or without the separators
//! ("14:20:00", "9:05:07", "142000"). Until then the field shows what was
//! typed; Enter or leaving the field takes a whole time, and Esc, an arrow
//! key, a click or a time that does not exist gives the typing up and shows
//! the time as it was. The date part is never touched by typing.
class TDateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    //! True while typed digits are collected and not yet taken as a time.
    [[nodiscard]] bool IsTyping() const noexcept { return m_typing; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    [[nodiscard]] bool WholeTextSelected() const;
    [[nodiscard]] bool IsSeparator(QChar c) const;
    //! The time the typed text makes, or an invalid time.
    [[nodiscard]] QTime TypedTime() const;
    void ShowTyped();
    //! Takes the typed time when there is a whole one; true when taken.
    bool TakeTyped();
    //! Gives the typing up and shows the time as it was.
    void GiveUpTyping();

    bool m_typing{false};
    QString m_typed;
};
