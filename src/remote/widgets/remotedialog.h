// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace announcer {

class RemoteControl;

//! 手机遥控: 启用, the port, the addresses the phones can reach the page at,
//! a QR code of the page's address with the key for the address selected,
//! and 更换密钥. Changes go to the RemoteControl at once; the key itself is
//! shown only inside the QR code.
class RemoteDialog final : public QDialog {
    Q_OBJECT
public:
    explicit RemoteDialog(RemoteControl& control, QWidget* parent = nullptr);

    [[nodiscard]] QCheckBox* enabledBox() const { return m_enabled; }
    [[nodiscard]] QSpinBox* portBox() const { return m_port; }
    [[nodiscard]] QLabel* stateLabel() const { return m_state; }
    [[nodiscard]] QListWidget* addressList() const { return m_addresses; }
    [[nodiscard]] QLabel* qrCodeLabel() const { return m_qrCode; }
    [[nodiscard]] QPushButton* renewKeyButton() const { return m_renewKey; }
    //! The address the QR code holds, with the key; empty when none is shown.
    [[nodiscard]] QString qrCodeText() const { return m_qrCodeText; }

private:
    void refresh();
    void showQrCode();

    RemoteControl& m_control;
    QCheckBox* m_enabled{};
    QSpinBox* m_port{};
    QLabel* m_state{};
    QListWidget* m_addresses{};
    QLabel* m_qrCode{};
    QPushButton* m_renewKey{};
    QString m_qrCodeText;
};

} // namespace announcer
