// SPDX-License-Identifier: GPL-3.0-or-later
#include "taudiooutputdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace announcer {

// Offers a list of outputs that the caller has already fetched, so the dialog is complete once
// constructed. Each item shows a description but carries the engine's device name as its data;
// current is looked up by that name and Chosen() returns it. Nothing is applied here: the caller
// reads Chosen() after the dialog is accepted.
TAudioOutputDialog::TAudioOutputDialog(const QList<IMediaEngine::AudioDevice>& devices,
                                       const QString& current, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(u"声音输出"_qs);
    auto* label = new QLabel(u"播报和语音从这个声音设备播放："_qs, this);
    m_devices = new QComboBox(this);
    m_devices->setObjectName(u"devices"_qs);
    label->setBuddy(m_devices);
    const QString defaultName = QString::fromUtf16(IMediaEngine::DefaultAudioDevice);
    m_devices->addItem(u"系统默认"_qs, defaultName);
    for (const IMediaEngine::AudioDevice& device : devices) {
        // The default is already the first item and would otherwise appear twice.
        if (device.name == defaultName)
            continue;
        m_devices->addItem(device.description.isEmpty() ? device.name : device.description,
                           device.name);
        m_devices->setItemData(m_devices->count() - 1, device.name, Qt::ToolTipRole);
    }
    int index = m_devices->findData(current);
    // A saved "x" that is not listed becomes "x（未连接）" with "x" as its data, so confirming returns
    // the same name.
    if (index < 0) {
        m_devices->addItem(current + u"（未连接）"_qs, current);
        index = m_devices->count() - 1;
    }
    m_devices->setCurrentIndex(index);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_devices);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

QString TAudioOutputDialog::Chosen() const {
    return m_devices->currentData().toString();
}

} // namespace announcer
