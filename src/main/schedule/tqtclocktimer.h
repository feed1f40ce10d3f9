#pragma once

#include "iclocktimer.h"

#include <QTimer>

namespace announcer {

//! The real clock timer: a precise single-shot QTimer of the GUI thread.
class TQtClockTimer final : public IClockTimer {
public:
    TQtClockTimer();

    void SetTimeout(std::function<void()> onTimeout) override;
    void Start(int msec) override;
    void Stop() override;
    [[nodiscard]] bool IsActive() const override;

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace announcer
