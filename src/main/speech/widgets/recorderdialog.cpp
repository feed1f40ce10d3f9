// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorderdialog.h"

#include "errorguard.h"
#include "exception.h"
#include "paths.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace announcer {

namespace {

// The longest file name the file systems the program runs on take, in bytes.
constexpr qsizetype MaxNameBytes = 255;

QString clock(double seconds) {
    const int tenths = int(std::lround(seconds * 10));
    return u"%1:%2.%3"_qs.arg(tenths / 600, 2, 10, QLatin1Char('0'))
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

QString problemText(ISoundRecorder::Problem problem) {
    switch (problem) {
    case ISoundRecorder::Problem::NoSource:
        return QCoreApplication::translate(
            "announcer::RecorderDialog",
            "没有找到麦克风：声音服务器或声卡没有录音输入。请接上麦克风，"
            "或在系统的声音设置里选择输入设备。");
    case ISoundRecorder::Problem::NoAnswer:
        return QCoreApplication::translate("announcer::RecorderDialog",
                                           "声音服务器没有响应，无法录音。");
    case ISoundRecorder::Problem::Busy:
        return QCoreApplication::translate("announcer::RecorderDialog",
                                           "麦克风正被其他程序占用，或不能这样录音。");
    case ISoundRecorder::Problem::Lost:
        return QCoreApplication::translate("announcer::RecorderDialog",
                                           "麦克风断开了，录音已停止；已经录下的部分还在。");
    case ISoundRecorder::Problem::NoOutput:
        return QCoreApplication::translate("announcer::RecorderDialog",
                                           "没有声音设备可以播放这段录音。");
    case ISoundRecorder::Problem::Limit:
        return QCoreApplication::translate("announcer::RecorderDialog",
                                           "录音已达到最长 %1 分钟，已自动停止。")
            .arg(ISoundRecorder::MaxSeconds / 60);
    }
    // Reached only by a value that no case names; the note then becomes empty.
    return {};
}

} // namespace

// Builds the widgets first and connects the recorder afterwards, because showState, showLevel and
// the position slot write to these widgets without checking them for null.
RecorderDialog::RecorderDialog(std::unique_ptr<ISoundRecorder> recorder, IDialogs& dialogs,
                               QString folder, QString output, QWidget* parent)
    : QDialog(parent)
    , m_recorder{std::move(recorder)}
    , m_dialogs{dialogs}
    , m_folder{std::move(folder)}
    , m_output{std::move(output)} {
    setWindowTitle(tr("录音"));
    m_record = new QPushButton(tr("录音(&R)"), this);
    m_record->setObjectName(u"record"_qs);
    m_stop = new QPushButton(tr("停止(&S)"), this);
    m_stop->setObjectName(u"stop"_qs);
    m_listen = new QPushButton(tr("试听(&L)"), this);
    m_listen->setObjectName(u"listen"_qs);
    m_level = new QProgressBar(this);
    m_level->setObjectName(u"level"_qs);
    m_level->setAccessibleName(tr("音量"));
    // A percentage, the scale showLevel converts the peak to.
    m_level->setRange(0, 100);
    m_level->setTextVisible(false);
    m_time = new QLabel(clock(0), this);
    m_time->setObjectName(u"time"_qs);
    auto* nameLabel = new QLabel(tr("名称(&N)："), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"name"_qs);
    // The proposed name carries the time without separators, since fileFor refuses a colon.
    m_name->setText(tr("录音 ") + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HHmmss"_qs));
    nameLabel->setBuddy(m_name);
    auto* folderLabel = new QLabel(tr("保存到：%1").arg(Paths::toFileSystem(m_folder)), this);
    folderLabel->setObjectName(u"folder"_qs);
    folderLabel->setWordWrap(true);
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_note = new QLabel(tr("点“录音”开始，说完点“停止”。"), this);
    m_note->setObjectName(u"note"_qs);
    m_note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // ActionRole neither accepts nor rejects the dialog, so it stays open after a save and another
    // take can follow.
    m_save = buttons->addButton(tr("保存(&A)"), QDialogButtonBox::ActionRole);
    m_save->setObjectName(u"save"_qs);
    buttons->button(QDialogButtonBox::Close)->setText(tr("关闭"));

    auto* transport = new QHBoxLayout;
    transport->addWidget(m_record);
    transport->addWidget(m_stop);
    transport->addWidget(m_listen);
    transport->addStretch(1);
    auto* meter = new QHBoxLayout;
    meter->addWidget(m_level, 1);
    meter->addWidget(m_time);
    auto* name = new QHBoxLayout;
    name->addWidget(nameLabel);
    name->addWidget(m_name, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(transport);
    layout->addLayout(meter);
    layout->addWidget(m_note);
    layout->addLayout(name);
    layout->addWidget(folderLabel);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    connect(m_record, &QPushButton::clicked, this, [this] {
        // A new take replaces the one held: one not saved goes only when the
        // user says so.
        if (!m_takeSaved && m_recorder->length() > 0 &&
            !m_dialogs.ask(this, tr("录音"),
                           tr("这段录音还没有保存。重新录音会替换它，要重新录吗？"),
                           tr("重新录音")))
            return;
        // Cleared before record(), so that a state change signalled from inside that call already
        // finds the take unsaved.
        m_takeSaved = false;
        m_recorder->record();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_recorder->stop(); });
    connect(m_listen, &QPushButton::clicked, this, [this] { m_recorder->listen(m_output); });
    // save() throws when the recorder cannot write, and an exception must not pass through Qt's
    // signal delivery, hence the wrapper.
    connect(m_save, &QPushButton::clicked, this, guarded([this] { save(); }));
    // Close ends in reject() and from there in done(), where the question about an unsaved take is
    // asked.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_recorder.get(), &ISoundRecorder::stateChanged, this, &RecorderDialog::showState);
    connect(m_recorder.get(), &ISoundRecorder::levelChanged, this, &RecorderDialog::showLevel);
    connect(m_recorder.get(), &ISoundRecorder::positionChanged, this,
            [this](double seconds) { m_time->setText(clock(seconds)); });
    connect(m_recorder.get(), &ISoundRecorder::problem, this, &RecorderDialog::showProblem);
    // The signals report changes only, so the buttons are set once by hand from the state the
    // recorder is in now.
    showState(m_recorder->state());
    m_record->setDefault(true);
}

RecorderDialog::~RecorderDialog() {
    // No signal of the recorder's reaches a dialog half torn down.
    m_recorder->disconnect(this);
    m_recorder->stop();
}

// The checks run from the simplest to the most special and the first that matches sets the
// message. Spaces around the name are dropped before them, so a name of blanks counts as empty.
QString RecorderDialog::fileFor(const QString& folder, const QString& name, QString& why) {
    const QString trimmed = name.trimmed();
    why.clear();
    if (trimmed.isEmpty())
        why = tr("请先给录音起个名称。");
    else if (trimmed.contains(u'/') || trimmed.contains(u'\\') || trimmed.contains(u':'))
        why = tr("名称里不能有“/”“\\”或“:”。");
    else if (trimmed == u"."_qs || trimmed == u".."_qs)
        why = tr("“%1”不能做名称。").arg(trimmed);
    else if (std::any_of(trimmed.begin(), trimmed.end(),
                         [](QChar c) { return c.category() == QChar::Other_Control; }))
        why = tr("名称里不能有控制字符。");
    // The message doubles as the verdict: still empty here means that no check objected.
    if (!why.isEmpty())
        return {};
    const QString fileName =
        trimmed.endsWith(u".wav"_qs, Qt::CaseInsensitive) ? trimmed : trimmed + u".wav"_qs;
    // The limit counts encoded bytes, with the ending included. In UTF-8 a common Chinese
    // character takes three, so 83 of them plus ".wav" make 253 and pass, while 84 make 256 and
    // are refused.
    if (QFile::encodeName(fileName).size() > MaxNameBytes) {
        why = tr("名称太长了。");
        return {};
    }
    // Joined as they are, so the folder must bring its trailing separator.
    return folder + fileName;
}

// Checks the name, makes the folder, asks about a file of that name and only then writes. Each
// early exit leaves the take and m_takeSaved untouched, so the user can correct the name and try
// again.
void RecorderDialog::save() {
    QString why;
    const QString file = fileFor(m_folder, m_name->text(), why);
    if (file.isEmpty()) {
        m_note->setText(why);
        m_name->setFocus();
        return;
    }
    if (!Paths::directoryExists(m_folder))
        Paths::forceDirectories(m_folder);
    const QString path = Paths::toFileSystem(file);
    if (Paths::fileExists(file) && !m_dialogs.confirmReplace(this, path))
        return;
    // The recorder answers with an error text, empty on success. The note is set before the throw
    // because nothing after it runs.
    if (const QString error = m_recorder->save(path); !error.isEmpty()) {
        m_note->setText(tr("没有保存。"));
        throw Exception(tr("无法保存录音文件 %1：%2").arg(path, error));
    }
    // Set before the signal goes out, so a receiver that closes the dialog is not asked about a
    // take already on disk.
    m_takeSaved = true;
    m_note->setText(tr("已保存为 %1").arg(path));
    Q_EMIT saved(path);
}

// Derives what can be pressed from the state and the take's length alone. Recording may start from
// Listening as well as Idle, but listening and saving need Idle and a take that is not empty.
void RecorderDialog::showState(ISoundRecorder::State state) {
    using State = ISoundRecorder::State;
    const bool hasTake = m_recorder->length() > 0;
    m_record->setEnabled(state == State::Idle || state == State::Listening);
    m_stop->setEnabled(state != State::Idle);
    m_listen->setEnabled(state == State::Idle && hasTake);
    m_save->setEnabled(state == State::Idle && hasTake);
    m_name->setEnabled(state == State::Idle || state == State::Listening);
    switch (state) {
    case State::Starting:
        m_note->setText(tr("正在打开麦克风…"));
        break;
    case State::Recording:
        m_note->setText(m_recorder->source().isEmpty()
                            ? tr("正在录音…")
                            : tr("正在录音（%1）…").arg(m_recorder->source()));
        break;
    case State::Listening:
        m_note->setText(tr("正在试听…"));
        break;
    case State::Idle:
        m_level->setValue(0);
        // Playback and recording move this label, so at rest it returns to the length of the whole
        // take.
        m_time->setText(clock(m_recorder->length()));
        // With no unsaved take the note is left alone, which keeps an earlier message readable.
        if (hasTake && !m_takeSaved)
            m_note->setText(tr("录好了 %1 秒。可以试听，起个名称后保存。")
                                .arg(m_recorder->length(), 0, 'f', 1));
        break;
    }
    if (state == State::Idle && m_stop->hasFocus())
        (hasTake ? m_save : m_record)->setFocus();
}

void RecorderDialog::showLevel(double peak, double seconds) {
    // A peak outside 0 to 1 is clamped first: 0.256 shows as 26, and 1.3 as 100.
    m_level->setValue(int(std::lround(std::clamp(peak, 0.0, 1.0) * 100)));
    m_time->setText(clock(seconds));
}

void RecorderDialog::showProblem(ISoundRecorder::Problem problem) {
    m_note->setText(problemText(problem));
}

// Returning without calling QDialog::done keeps the dialog open. No question is asked while the
// microphone is being opened, because the record button has already asked before replacing an
// unsaved take.
void RecorderDialog::done(int result) {
    if (m_recorder->length() > 0 && !m_takeSaved &&
        m_recorder->state() != ISoundRecorder::State::Starting) {
        // Stopped before the question, so recording does not run on while it waits for an answer.
        // If the user declines, the dialog stays with the take stopped.
        m_recorder->stop();
        if (!m_dialogs.ask(this, tr("录音"), tr("这段录音还没有保存。不保存就关闭吗？"),
                           tr("不保存")))
            return;
    }
    // Covers the closings that skip the block above, such as listening to a saved take or a
    // recording still starting.
    m_recorder->stop();
    QDialog::done(result);
}

} // namespace announcer
