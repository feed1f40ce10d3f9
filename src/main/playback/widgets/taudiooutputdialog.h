// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mediaengine.h"

#include <QDialog>

class QComboBox;

namespace announcer {

//! The sound output setting ("声音输出"): a list of the outputs the media
//! engine lists, "系统默认" (the system's default) first; the one chosen
//! before is selected, and an output that is no longer there is kept at the
//! end of the list, marked "（未连接）", so that opening and confirming never
//! changes the setting by itself.
class TAudioOutputDialog final : public QDialog {
    Q_OBJECT
public:
    TAudioOutputDialog(const QList<IMediaEngine::AudioDevice>& devices, const QString& current,
                       QWidget* parent = nullptr);

    //! The engine's name of the output selected.
    [[nodiscard]] QString Chosen() const;
    [[nodiscard]] QComboBox* Devices() const { return m_devices; }

private:
    QComboBox* m_devices{};
};

} // namespace announcer
