// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs.h"
#include "isoundrecorder.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace announcer {

//! The program's own sound recorder ("录音"): records a take from the
//! microphone, plays it back, and saves it under a name as a wave file in
//! the folder given (the tool folder's 自定义, made when missing). A name
//! that would replace a file asks first; a save that fails raises an error
//! naming the file and keeps the take. Closing, or recording again, with a
//! take not yet saved asks before the take is thrown away.
class RecorderDialog final : public QDialog {
    Q_OBJECT
public:
    //! folder: where takes are saved, with its trailing separator; output:
    //! the sound output the take is heard on (the media engine's name).
    RecorderDialog(std::unique_ptr<ISoundRecorder> recorder, IDialogs& dialogs, QString folder,
                   QString output, QWidget* parent = nullptr);
    ~RecorderDialog() override;

    [[nodiscard]] ISoundRecorder& recorder() const { return *m_recorder; }
    [[nodiscard]] QPushButton* recordButton() const { return m_record; }
    [[nodiscard]] QPushButton* stopButton() const { return m_stop; }
    [[nodiscard]] QPushButton* listenButton() const { return m_listen; }
    [[nodiscard]] QPushButton* saveButton() const { return m_save; }
    [[nodiscard]] QLineEdit* nameEdit() const { return m_name; }
    //! What the dialog has to say: the input, a problem, the file saved.
    [[nodiscard]] QLabel* note() const { return m_note; }

    //! The file a name is saved as: the folder, the name, ".wav" unless the
    //! name ends in it (any letter case). Empty, with why set, for a name
    //! that cannot be a file name there (empty, a folder part, too long).
    [[nodiscard]] static QString fileFor(const QString& folder, const QString& name, QString& why);

    void done(int result) override;

Q_SIGNALS:
    //! A take was written to file, whole.
    void saved(const QString& file);

private:
    void save();
    void showState(ISoundRecorder::State state);
    void showLevel(double peak, double seconds);
    void showProblem(ISoundRecorder::Problem problem);

    std::unique_ptr<ISoundRecorder> m_recorder;
    IDialogs& m_dialogs;
    const QString m_folder;
    const QString m_output;
    QPushButton* m_record{};
    QPushButton* m_stop{};
    QPushButton* m_listen{};
    QPushButton* m_save{};
    QProgressBar* m_level{};
    QLabel* m_time{};
    QLineEdit* m_name{};
    QLabel* m_note{};
    //! The take held has been saved since it was recorded.
    bool m_takeSaved{false};
};

} // namespace announcer
