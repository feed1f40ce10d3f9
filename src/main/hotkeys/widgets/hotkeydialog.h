// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hotkeysettings.h"
#include "icommandtarget.h"
#include "iglobalshortcuts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace announcer {

class HotkeyController;

//! 快捷键: the global hotkeys, on or off; the key that stops all sound
//! (Ctrl+Alt+S at first) and a key for any sound entry of the catalogue.
//! 应用 and 确定 keep the settings and grab the keys at once; each key's row
//! says whether it is the program's, and a key another program holds is
//! named there (确定 then leaves the dialog open). Where the desktop gives
//! no global keys, it says so and shows the command lines to bind in the
//! desktop's own keyboard settings.
class HotkeyDialog : public QDialog {
    Q_OBJECT
public:
    HotkeyDialog(HotkeyController& controller, QList<ICommandTarget::Entry> entries,
                 QWidget* parent = nullptr);

    //! The settings as the dialog shows them.
    [[nodiscard]] HotkeySettings chosen() const;
    //! Keeps and applies Chosen(); true when every key set is the program's.
    bool apply();

    //! What the status column says for grab.
    [[nodiscard]] static QString grabText(IGlobalShortcuts::Grab grab);

    [[nodiscard]] QCheckBox* enabledBox() const { return m_enabled; }
    [[nodiscard]] QKeySequenceEdit* stopAllEdit() const { return m_stopAll; }
    [[nodiscard]] QLabel* stopAllStatus() const { return m_stopAllStatus; }
    [[nodiscard]] QTableWidget* table() const { return m_table; }
    [[nodiscard]] QComboBox* entryBox() const { return m_entry; }
    [[nodiscard]] QKeySequenceEdit* entryKeyEdit() const { return m_entryKey; }
    [[nodiscard]] QPushButton* addButton() const { return m_add; }
    [[nodiscard]] QLabel* noticeLabel() const { return m_notice; }
    [[nodiscard]] QLineEdit* commandLine() const { return m_command; }

private:
    void addEntry();
    void removeEntries();
    void showGrabs();
    void showPlatform();
    void addRow(const HotkeySettings::EntryKey& entry);

    HotkeyController& m_controller;
    QList<ICommandTarget::Entry> m_entries;
    QCheckBox* m_enabled{};
    QKeySequenceEdit* m_stopAll{};
    QLabel* m_stopAllStatus{};
    QTableWidget* m_table{};
    QComboBox* m_entry{};
    QKeySequenceEdit* m_entryKey{};
    QPushButton* m_add{};
    QPushButton* m_remove{};
    QLabel* m_notice{};
    QLineEdit* m_command{};
    QDialogButtonBox* m_buttons{};
};

} // namespace announcer
