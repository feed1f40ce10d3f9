// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiooutputdialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace announcer {

// Starts with only the default output in a disabled box, then asks the engine for its list, which
// comes back by signal to fill(). fill() adds the outputs, selects the saved one and enables the
// box. Every item carries the engine's device name as its data, and chosen() reads it back for the
// caller and for the test sound. The note label is shared: the search, a missing output and the
// test results overwrite one another there.
AudioOutputDialog::AudioOutputDialog(IMediaEngine& engine, const QString& current, QWidget* parent)
    : QDialog(parent)
    , m_engine{engine}
    , m_current{current} {
    setWindowTitle(tr("声音输出"));
    auto* label = new QLabel(tr("播报和语音从这个声音设备播放："), this);
    m_devices = new QComboBox(this);
    m_devices->setObjectName(u"devices"_qs);
    m_devices->setAccessibleName(tr("声音设备"));
    label->setBuddy(m_devices);
    m_devices->addItem(tr("系统默认"), QString::fromUtf16(IMediaEngine::DefaultAudioDevice));
    m_devices->setEnabled(false);
    m_test = new QPushButton(tr("试听(&T)"), this);
    m_test->setObjectName(u"test"_qs);
    m_test->setToolTip(tr("在选中的设备上播放一小段测试声音"));
    m_note = new QLabel(tr("正在查找声音设备…"), this);
    m_note->setObjectName(u"note"_qs);
    m_note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_test, &QPushButton::clicked, this, &AudioOutputDialog::playTestSound);
    auto* row = new QHBoxLayout;
    row->addWidget(m_devices, 1);
    row->addWidget(m_test);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    setMinimumWidth(400);

    // Connected before listAudioDevices() is called, so that an answer given within that call is
    // heard too.
    connect(&m_engine, &IMediaEngine::audioDevicesListed, this, &AudioOutputDialog::fill);
    connect(&m_engine, &IMediaEngine::testSoundFinished, this,
            &AudioOutputDialog::testSoundFinished);
    m_engine.listAudioDevices();
}

void AudioOutputDialog::fill(const QList<IMediaEngine::AudioDevice>& devices,
                             const QString& resolved) {
    // Only the first list counts: a second pass would append the devices again and put the
    // selection back to the saved one.
    if (m_listed)
        return;
    m_listed = true;
    const QString defaultName = QString::fromUtf16(IMediaEngine::DefaultAudioDevice);
    const auto shownAs = [](const IMediaEngine::AudioDevice& device) {
        return device.description.isEmpty() ? device.name : device.description;
    };
    for (const IMediaEngine::AudioDevice& device : devices) {
        if (device.name == defaultName)
            continue;
        // Two outputs of one description (two cards of a make, null sinks)
        // are told apart by their names.
        QString text = shownAs(device);
        // The count includes the device itself, so more than 1 means that another has the same
        // text. section() then takes what follows the first slash: "a/b/c" adds "b/c".
        if (std::count_if(devices.begin(), devices.end(),
                          [&](const IMediaEngine::AudioDevice& other) {
                              return other.name != defaultName && shownAs(other) == text;
                          }) > 1)
            text += tr("（%1）").arg(device.name.section(u'/', 1));
        m_devices->addItem(text, device.name);
        m_devices->setItemData(m_devices->count() - 1, device.name, Qt::ToolTipRole);
    }
    // The output chosen, under the name it has now (a device an older
    // version named otherwise), or kept as it was when it is gone.
    int index = m_devices->findData(resolved.isEmpty() ? m_current : resolved);
    // findData() gives -1 when no item has the name. The saved name then becomes the last item's
    // data, so that confirming returns it unchanged.
    if (index < 0) {
        m_devices->addItem(m_current + tr("（未连接）"), m_current);
        index = m_devices->count() - 1;
    }
    m_devices->setCurrentIndex(index);
    m_devices->setEnabled(true);
    // A saved default is not reported as gone, even with resolved empty. When nothing is gone, the
    // empty text clears the search message.
    const bool gone = resolved.isEmpty() && m_current != defaultName;
    m_note->setText(gone ? tr("保存的声音设备“%1”现在不在，正在使用系统默认设备。").arg(m_current)
                         : QString());
}

QString AudioOutputDialog::chosen() const {
    return m_devices->currentData().toString();
}

void AudioOutputDialog::playTestSound() {
    // This tells only whether the call was accepted; the outcome comes later through
    // testSoundFinished().
    if (m_engine.playTestSound(chosen()))
        m_note->setText(tr("正在播放测试声音…"));
    else
        m_note->setText(tr("无法播放测试声音。"));
}

void AudioOutputDialog::testSoundFinished(const QString& device, bool played) {
    // A result for an output no longer selected is dropped, or it would read as the result of the
    // one selected now.
    if (device != chosen())
        return;
    m_note->setText(played ? tr("测试声音已播放。") : tr("这个声音设备没有播放测试声音。"));
}

} // namespace announcer
