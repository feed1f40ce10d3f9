// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotedialog.h"

#include "errorguard.h"
#include "qrcodeimage.h"
#include "remoteaddresses.h"
#include "remotecontrol.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace announcer {

namespace {

// Shows the RemoteControl's settings and passes the user's changes on to it. A change in a widget
// calls the control, whose changed() signal brings refresh(), which copies settings and state back
// into the widgets and has showQrCode() draw the code anew. Selecting another address redraws the
// code alone and changes no setting. The constructor fills the address list once, so addresses
// that appear later show up only in a new dialog.
constexpr int QrCodeSide = 240;

} // namespace

RemoteDialog::RemoteDialog(RemoteControl& control, QWidget* parent)
    : QDialog(parent)
    , m_control{control} {
    setWindowTitle(tr("手机遥控"));

    m_enabled = new QCheckBox(tr("启用（同一网络里的手机可以播放语音、朗读文字和全部停止）"), this);
    m_enabled->setObjectName(u"enabled"_qs);
    m_port = new QSpinBox(this);
    m_port->setObjectName(u"port"_qs);
    m_port->setRange(1024, 65535);
    // A port typed digit by digit is applied once, not once per digit.
    m_port->setKeyboardTracking(false);
    m_state = new QLabel(this);
    m_state->setObjectName(u"state"_qs);
    m_state->setWordWrap(true);
    m_addresses = new QListWidget(this);
    m_addresses->setObjectName(u"addresses"_qs);
    m_addresses->setMaximumHeight(96);
    // Each item keeps the bare address as data; its visible text contains the port too, so
    // refresh() writes it.
    for (const QString& address : RemoteAddresses::list()) {
        auto* item = new QListWidgetItem(m_addresses);
        item->setData(Qt::UserRole, address);
    }
    // Selects the first address so that a code can be shown right away; with an empty list there
    // is still no current item, which showQrCode() handles.
    m_addresses->setCurrentRow(0);
    m_qrCode = new QLabel(this);
    m_qrCode->setObjectName(u"qrCode"_qs);
    m_qrCode->setAlignment(Qt::AlignCenter);
    m_qrCode->setMinimumSize(QrCodeSide, QrCodeSide);
    m_renewKey = new QPushButton(tr("更换密钥"), this);
    m_renewKey->setObjectName(u"renewKey"_qs);
    m_renewKey->setToolTip(tr("换一个新密钥：已经打开遥控页的手机都要重新扫描二维码。"));
    auto* hint = new QLabel(tr("用手机扫描二维码打开遥控页。二维码里有密钥，只给信得过的人扫描；"
                               "更换密钥后，已经打开的手机需要重新扫描。"),
                            this);
    hint->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("端口："), m_port);
    form->addRow(tr("地址："), m_addresses);
    auto* keyRow = new QHBoxLayout;
    keyRow->addStretch();
    keyRow->addWidget(m_renewKey);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_enabled);
    layout->addLayout(form);
    layout->addWidget(m_state);
    layout->addWidget(m_qrCode);
    layout->addWidget(hint);
    layout->addLayout(keyRow);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    connect(m_enabled, &QCheckBox::toggled, this,
            guarded([this] { m_control.setEnabled(m_enabled->isChecked()); }));
    connect(m_port, &QSpinBox::valueChanged, this,
            guarded([this] { m_control.setPort(quint16(m_port->value())); }));
    connect(m_renewKey, &QPushButton::clicked, this, guarded([this] { m_control.renewKey(); }));
    connect(m_addresses, &QListWidget::currentRowChanged, this, [this] { showQrCode(); });
    // The Close button has the reject role. Rejecting also deletes a dialog that has
    // WA_DeleteOnClose set, as RemoteControl::showDialog() does.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&m_control, &RemoteControl::changed, this, &RemoteDialog::refresh);
    // Gives the widgets their first values, through the same path as later changes.
    refresh();
}

void RemoteDialog::refresh() {
    // Without the blockers, setting the values below would emit toggled and valueChanged and so
    // call back into the control that is just being shown.
    const QSignalBlocker enabledBlocker(m_enabled);
    const QSignalBlocker portBlocker(m_port);
    m_enabled->setChecked(m_control.settings().enabled);
    m_port->setValue(m_control.settings().port);
    m_state->setText(m_control.stateText());
    for (int row = 0; row < m_addresses->count(); ++row) {
        QListWidgetItem* item = m_addresses->item(row);
        item->setText(RemoteAddresses::pageUrl(item->data(Qt::UserRole).toString(),
                                               m_control.settings().port));
    }
    m_renewKey->setEnabled(m_control.settings().enabled);
    showQrCode();
}

void RemoteDialog::showQrCode() {
    // Null when the list is empty.
    const QListWidgetItem* item = m_addresses->currentItem();
    if (!m_control.isRunning() || !item) {
        m_qrCodeText.clear();
        m_qrCode->setPixmap({});
        m_qrCode->setText(m_control.isRunning() ? tr("这台电脑没有可用的网络地址。")
                                                : tr("启用后在这里显示二维码。"));
        return;
    }
    // Set before the library is asked for, so qrCodeText() has the address even where no code can
    // be drawn.
    m_qrCodeText = RemoteAddresses::pageUrlWithKey(
        item->data(Qt::UserRole).toString(), m_control.settings().port, m_control.settings().key);
    if (const QString why = QrCodeImage::unavailable(); !why.isEmpty()) {
        m_qrCode->setPixmap({});
        m_qrCode->setText(tr("无法显示二维码：%1").arg(why));
        return;
    }
    // Drawn at one pixel per module, the image's width is the number of modules with the quiet
    // zone. A code of 29 modules gives 37, so the scale is 240 / 37 = 6 and the image 222 pixels
    // wide. Very large codes still get 2 pixels per module and may exceed 240. When the text does
    // not fit, the probe is null with width 0; the inner max avoids dividing by it, and the second
    // image is null as well.
    const QImage probe = QrCodeImage::make(m_qrCodeText.toUtf8(), 1);
    const QImage image = QrCodeImage::make(m_qrCodeText.toUtf8(),
                                           std::max(2, QrCodeSide / std::max(1, probe.width())));
    m_qrCode->setPixmap(QPixmap::fromImage(image));
}

} // namespace announcer
