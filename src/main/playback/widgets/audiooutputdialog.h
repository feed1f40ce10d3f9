// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mediaengine.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace announcer {

//! The sound output setting ("声音输出"): the outputs the media engine lists
//! (the sound server's sinks by their descriptions), "系统默认" (the
//! system's default) first, asked for when the dialog opens and shown when
//! they come; the one chosen before is selected. An output that is no
//! longer there is kept at the end of the list, marked "（未连接）", so that
//! opening and confirming never changes the setting by itself, and the
//! dialog says that the default plays meanwhile. "试听" plays a short test
//! sound on the output selected.
class AudioOutputDialog final : public QDialog {
    Q_OBJECT
public:
    //! current: the output chosen (the setting), as the engine names it.
    AudioOutputDialog(IMediaEngine& engine, const QString& current, QWidget* parent = nullptr);

    //! The engine's name of the output selected.
    [[nodiscard]] QString chosen() const;
    [[nodiscard]] QComboBox* devices() const { return m_devices; }
    [[nodiscard]] QPushButton* testButton() const { return m_test; }
    //! What the dialog has to say: the list being looked for, the saved
    //! output gone, the test sound.
    [[nodiscard]] QLabel* note() const { return m_note; }
    //! True once the engine's list is shown.
    [[nodiscard]] bool listed() const { return m_listed; }

private:
    void fill(const QList<IMediaEngine::AudioDevice>& devices, const QString& resolved);
    void playTestSound();
    void testSoundFinished(const QString& device, bool played);

    IMediaEngine& m_engine;
    const QString m_current;
    QComboBox* m_devices{};
    QPushButton* m_test{};
    QLabel* m_note{};
    bool m_listed{false};
};

} // namespace announcer
