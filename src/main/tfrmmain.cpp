// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfrmmain.h"

#include "announcecore.h"
#include "appicon.h"
#include "audiooutputsetting.h"
#include "chimesetting.h"
#include "clockface.h"
#include "closetotraysetting.h"
#include "cornerwidget.h"
#include "datafilewatcher.h"
#include "errorguard.h"
#include "exceptiondayfile.h"
#include "inifile.h"
#include "linktargets.h"
#include "listclickwatcher.h"
#include "scheduleclock.h"
#include "schedulelistmodel.h"
#include "schedulerulecontrols.h"
#include "schedulerules.h"
#include "schedulewidgets.h"
#include "shelllog.h"
#include "tanchors.h"
#include "tcooltrayicon.h"
#include "tdatetimepicker.h"
#include "timetext.h"
#include "tlabelededit.h"
#include "tlumolabel.h"
#include "tmemo.h"
#include "tradiogroup.h"
#include "twindowsmediaplayer.h"
#include "voicelistview.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <stdexcept>
#include <string>

using namespace announcer;

namespace {

// The designed client area and page area, in pixels at 96 dpi.
constexpr QSize ClientSize{688, 630};
constexpr QSize PageSize{672, 576};

constexpr Qt::Edges AllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

//! 宋体 where the machine has it, else the sans CJK face of a Chinese
//! desktop. WenQuanYi's faces come first: their TrueType outlines are hinted
//! for small sizes and cost a fraction of the Noto CJK faces (CFF outlines
//! in a 20 MB collection) to draw and to keep mapped at 12 pixels.
QFont windowFont() {
    const QStringList families = QFontDatabase::families();
    QString family;
    for (const QString& candidate :
         {u"SimSun"_qs, u"宋体"_qs, u"NSimSun"_qs, u"WenQuanYi Zen Hei"_qs,
          u"WenQuanYi Micro Hei"_qs, u"Noto Sans CJK SC"_qs, u"Source Han Sans SC"_qs,
          u"Noto Serif CJK SC"_qs}) {
        if (families.contains(candidate, Qt::CaseInsensitive)) {
            family = candidate;
            break;
        }
    }
    QFont font = family.isEmpty() ? QApplication::font() : QFont(family);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

// T needs a constructor that takes just the parent. The geometry is set here so that a following
// Anchor() call records the designed one.
template <class T> T* make(QWidget* parent, const char* name, QRect geometry) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

QWidget* makePage(QTabWidget* pages, const char* name, const QString& caption) {
    // Made without a parent, because addTab() puts the page into the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pages->addTab(page, caption);
    // The anchors record the parent's size at the moment of Anchor(). Without this the children's
    // growth would be counted from whatever size the page happened to have.
    page->resize(PageSize);
    return page;
}

//! Screen readers see the window as a window (a frame), not as a plain
//! widget, which they would take for a filler without a title.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object) {
    // For other classes the null result lets Qt go on to its remaining factories. The
    // isWidgetType() test is what makes the static_cast below valid.
    if (className == QLatin1String("TFrmMain") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

TFrmMain::TFrmMain(MainWindowParts parts, QWidget* parent)
    : QWidget(parent)
    , m_anchors{new TAnchors(this)} {
    if (const char* missing = parts.missing())
        throw std::invalid_argument(std::string("TFrmMain: the part ") + missing + " is missing");
    m_core = std::move(parts.core);
    m_desktop = std::move(parts.desktop);
    m_dialogs = std::move(parts.dialogs);
    m_timeSource = std::move(parts.timeSource);
    m_soundRecorders = std::move(parts.soundRecorders);

    setObjectName(u"FrmMain"_qs);
    static const bool accessibleAsWindow = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleAsWindow);
    setFont(windowFont());
    setWindowIcon(makeAppIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true); // the window colour: the desktop's button face
    resize(ClientSize);

    createControls();
    createComponents(std::move(parts.clockTimer));
    connectHandlers();

    guard([this] { FormCreate(); });

    if (QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

TFrmMain::~TFrmMain() {
    if (!m_destroyed)
        guard([this] { FormDestroy(); });
}

void TFrmMain::createControls() {
    const auto linkLabel = [this](const char* name, QRect geometry, const QString& caption,
                                  const char* link, Qt::Edges edges) {
        auto* label = new TLumoLabel(this, m_desktop.get());
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(geometry);
        label->setText(caption);
        label->SetHint(QString::fromUtf8(link));
        m_anchors->anchor(label, edges);
        return label;
    };
    lbl1 = linkLabel("lbl1", {551, 612, 108, 12}, tr("星禾网吧，网吧星禾"), LinkTargets::Home,
                     Qt::RightEdge | Qt::BottomEdge);
    lbl2 = linkLabel("lbl2", {8, 612, 120, 12}, tr("我要提交没收录的语音"), LinkTargets::Submit,
                     Qt::LeftEdge | Qt::BottomEdge);
    lbl6 = linkLabel("lbl6", {303, 612, 144, 12}, tr("加盟最赚钱的网吧增值联盟"),
                     LinkTargets::Partner, Qt::RightEdge | Qt::BottomEdge);

    pgc1 = make<QTabWidget>(this, "pgc1", {5, 3, 680, 604});
    m_anchors->anchor(pgc1, AllEdges);

    ts1 = makePage(pgc1, "ts1", tr("即时播报(双击播报)"));
    lv1 = make<VoiceListView>(ts1, "lv1", {{0, 0}, PageSize});
    m_anchors->anchor(lv1, AllEdges);

    ts2 = makePage(pgc1, "ts2", tr("定时设置"));
    btn1 = make<QToolButton>(ts2, "btn1", {583, 168, 68, 22});
    btn1->setText(tr("浏览选择"));
    btn1->setFocusPolicy(Qt::NoFocus);
    btn1->setAutoRaise(true);
    lbl4 = make<QLabel>(ts2, "lbl4", {408, 94, 120, 12});
    lbl4->setText(tr("定时时间（精确到秒）"));
    lv2 = make<QTreeView>(ts2, "lv2", {0, 0, 377, 576});
    ScheduleWidgets::setUpList(*lv2);
    m_anchors->anchor(lv2, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    lbledt2 = make<TLabeledEdit>(ts2, "lbledt2", {408, 168, 169, 20});
    lbledt2->editLabel()->setText(tr("播报语音文件："));
    lbledt2->editLabel()->resize(84, 12);
    lbledt2->placeLabel();
    btn2 = make<QPushButton>(ts2, "btn2", {408, 224, 75, 25});
    btn2->setText(tr("保存"));
    btn2->setEnabled(false);
    btn3 = make<QPushButton>(ts2, "btn3", {489, 224, 75, 25});
    btn3->setText(tr("添加"));
    btn4 = make<QPushButton>(ts2, "btn4", {570, 224, 75, 25});
    btn4->setText(tr("删除"));
    btn4->setEnabled(false);
    dtp1 = make<TDateTimePicker>(ts2, "dtp1", {408, 112, 242, 20});
    const QChar sep = TimeText::timeSeparator();
    dtp1->setDisplayFormat(u"HH"_qs + sep + u"mm"_qs + sep + u"ss"_qs);
    QWidget::setTabOrder(lv2, lbledt2);
    QWidget::setTabOrder(lbledt2, btn2);
    QWidget::setTabOrder(btn2, btn3);
    QWidget::setTabOrder(btn3, btn4);
    QWidget::setTabOrder(btn4, dtp1);
    // Beyond the designed controls: the rule of an entry, in the free space
    // right of the list below the buttons, and a third column of the list,
    // which scrolls sideways to show it.
    ScheduleWidgets::addRuleColumn(*lv2);
    m_ruleControls = new ScheduleRuleControls(ts2);
    m_ruleControls->setObjectName(u"ruleControls"_qs);
    // 252 pixels hold its eight rows in the window's font; the size hint
    // covers a larger font.
    m_ruleControls->setGeometry(408, 262, 242, std::max(252, m_ruleControls->sizeHint().height()));
    QWidget::setTabOrder(dtp1, m_ruleControls);
    // Above the fields, in the room over their caption: what plays next.
    m_nextLine = make<QLabel>(ts2, "nextLine", {408, 16, 242, 64});
    m_nextLine->setWordWrap(true);
    m_nextLine->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_nextLine->setTextFormat(Qt::PlainText);
    // Below the rule controls, in the grid of the buttons above them.
    const int extraRow = m_ruleControls->geometry().bottom() + 11;
    m_exceptionDaysButton = make<QPushButton>(ts2, "exceptionDaysButton", {408, extraRow, 75, 25});
    m_exceptionDaysButton->setText(tr("休息日…"));
    m_exceptionDaysButton->setAccessibleName(tr("休息日与调休"));
    m_exportButton = make<QPushButton>(ts2, "exportButton", {489, extraRow, 75, 25});
    m_exportButton->setText(tr("导出…"));
    m_exportButton->setAccessibleName(tr("导出定时表"));
    m_importButton = make<QPushButton>(ts2, "importButton", {570, extraRow, 75, 25});
    m_importButton->setText(tr("导入…"));
    m_importButton->setAccessibleName(tr("导入定时表"));
    QWidget::setTabOrder(m_ruleControls, m_exceptionDaysButton);
    QWidget::setTabOrder(m_exceptionDaysButton, m_exportButton);
    QWidget::setTabOrder(m_exportButton, m_importButton);

    ts3 = makePage(pgc1, "ts3", tr("正在播报"));
    wndwsmdplyr1 = new TWindowsMediaPlayer(m_core->mediaEngine(), ts3);
    wndwsmdplyr1->setObjectName(u"wndwsmdplyr1"_qs);
    wndwsmdplyr1->setGeometry({{0, 0}, PageSize});
    m_anchors->anchor(wndwsmdplyr1, AllEdges);

    ts4 = makePage(pgc1, "ts4", tr("自定义语音合成"));
    lbl5 = make<QLabel>(ts4, "lbl5", {16, 34, 120, 12});
    lbl5->setText(tr("在这输入想要说的话："));
    mmo1 = make<TMemo>(ts4, "mmo1", {16, 52, 634, 161});
    mmo1->setPlainText(u"星禾网吧，网吧星禾\n星禾网吧欢迎你！"_qs);
    m_anchors->anchor(mmo1, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    btn5 = make<QPushButton>(ts4, "btn5", {461, 248, 75, 25});
    btn5->setText(tr("试听"));
    m_anchors->anchor(btn5, Qt::TopEdge | Qt::RightEdge);
    btn6 = make<QPushButton>(ts4, "btn6", {558, 248, 75, 25});
    btn6->setText(tr("保存"));
    m_anchors->anchor(btn6, Qt::TopEdge | Qt::RightEdge);
    rg2 = make<TRadioGroup>(ts4, "rg2", {16, 232, 353, 49});
    rg2->setTitle(tr("语言选择"));
    rg2->setItems({tr("中文"), tr("英文")}, 2);
    rg2->setItemIndex(0);
    btn7 = make<QPushButton>(ts4, "btn7", {16, 328, 313, 25});
    btn7->setText(tr("调用系统录音机人工录音"));
    QWidget::setTabOrder(mmo1, btn5);
    QWidget::setTabOrder(btn5, btn6);
    QWidget::setTabOrder(btn6, rg2);
    QWidget::setTabOrder(rg2, btn7);

    cornerWidget = new CornerWidget(pgc1);
    pgc1->setCornerWidget(cornerWidget, Qt::TopRightCorner);

    // What screen readers call the controls without a caption of their own:
    // their page's caption, or the label above them.
    const auto caption = [](const QLabel* label) {
        QString text = label->text();
        if (text.endsWith(u'：') || text.endsWith(u':'))
            text.chop(1);
        return text;
    };
    lv1->setAccessibleName(pgc1->tabText(pgc1->indexOf(ts1)));
    lv2->setAccessibleName(pgc1->tabText(pgc1->indexOf(ts2)));
    dtp1->setAccessibleName(caption(lbl4));
    mmo1->setAccessibleName(caption(lbl5));

    // As designed, the player's page is the current one until start-up
    // brings the first page to the front.
    pgc1->setCurrentWidget(ts3);
}

void TFrmMain::createComponents(std::unique_ptr<IClockTimer> clockTimer) {
    il2 = ClockFace::imageList();
    tmr1 = std::make_unique<ScheduleClock>(m_timeSource, std::move(clockTimer));
    cltrycn1 = new TCoolTrayIcon(this);
    cltrycn1->SetMinimizeToTray(true);
    m_stopAllKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_stopAllKey->setContext(Qt::WindowShortcut);
}

void TFrmMain::connectHandlers() {
    connect(lv1, &VoiceListView::dblClick, this, guarded([this] { lv1DblClick(); }));
    tmr1->setOnTimer(guarded([this] { tmr1Timer(); }));
    connect(new ListClickWatcher(lv2), &ListClickWatcher::clicked, this,
            guarded([this] { lv2Click(); }));
    connect(pgc1, &QTabWidget::currentChanged, this, [this] { markScheduleFiles(); });
    connect(btn1, &QToolButton::clicked, this, guarded([this] { btn1Click(); }));
    connect(btn2, &QPushButton::clicked, this, guarded([this] { btn2Click(); }));
    connect(btn3, &QPushButton::clicked, this, guarded([this] { btn3Click(); }));
    connect(btn4, &QPushButton::clicked, this, guarded([this] { btn4Click(); }));
    // The play log and the sound output hang on the corner's menu, with keys.
    cornerWidget->addMenuAction(tr("播报记录…"), guarded([this] { showPlayLog(); }));
    cornerWidget->addMenuAction(tr("声音输出…"), guarded([this] { chooseAudioOutput(); }));
    // The schedule's exception days and chime, how closing the window acts,
    // and 退出.
    cornerWidget->addMenuAction(tr("休息日与调休…"), guarded([this] { showExceptionDays(); }));
    cornerWidget->addMenuAction(tr("提示音…"), guarded([this] { chooseChime(); }));
    m_closeToTrayAction = cornerWidget->addMenuAction(tr("关闭窗口时隐藏到托盘"), {});
    m_closeToTrayAction->setCheckable(true);
    connect(m_closeToTrayAction, &QAction::toggled, this,
            [this](bool on) { guard([this, on] { setCloseToTray(on); }); });
    cornerWidget->addMenuSeparator();
    cornerWidget->addMenuAction(tr("退出"), guarded([this] { quit(); }));
    connect(m_exceptionDaysButton, &QPushButton::clicked, this,
            guarded([this] { showExceptionDays(); }));
    connect(m_exportButton, &QPushButton::clicked, this, guarded([this] { exportSchedule(); }));
    connect(m_importButton, &QPushButton::clicked, this, guarded([this] { importSchedule(); }));
    // The line of what plays next follows the list.
    const auto* model = lv2->model();
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [this] { showNextAnnouncementSoon(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { showNextAnnouncementSoon(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showNextAnnouncementSoon(); });
    connect(new QShortcut(QKeySequence(u"Ctrl+L"_qs), this), &QShortcut::activated, this,
            guarded([this] { showPlayLog(); }));
    connect(new QShortcut(QKeySequence(u"Ctrl+Shift+O"_qs), this), &QShortcut::activated, this,
            guarded([this] { chooseAudioOutput(); }));
    connect(btn5, &QPushButton::clicked, this, guarded([this] { btn5Click(); }));
    connect(btn6, &QPushButton::clicked, this, guarded([this] { btn6Click(); }));
    connect(btn7, &QPushButton::clicked, this, guarded([this] { btn7Click(); }));
    // The stop button and Esc are media controls of the window, as are its
    // media keys (XF86AudioStop stops all sound, the play and pause keys
    // pause and resume the clip), which reach it while it has the focus and
    // no desktop takes them for its media controls.
    const auto stopAll = [this] { m_core->stopAll(PlayOrigin::MediaControl); };
    connect(cornerWidget, &CornerWidget::stopAllClicked, this, guarded(stopAll));
    connect(m_stopAllKey, &QShortcut::activated, this, guarded(stopAll));
    const auto mediaKey = [this](Qt::Key key, auto action) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, guarded(action));
    };
    mediaKey(Qt::Key_MediaStop, stopAll);
    for (const Qt::Key toggle :
         {Qt::Key_MediaPlay, Qt::Key_MediaPause, Qt::Key_MediaTogglePlayPause})
        mediaKey(toggle, [this] { (void)m_core->togglePause(PlayOrigin::MediaControl); });
    connect(m_core.get(), &AnnounceCore::catalogueChanged, this,
            [this] { lv1->loadCatalogue(m_core->catalogue()); });
    connect(m_core.get(), &AnnounceCore::nowPlayingChanged, this, [this] { showNowPlaying(); });
    connect(&m_core->mediaEngine(), &IMediaEngine::positionChanged, this,
            [this] { showNowPlaying(); });
    // Asked for from outside the window: back from the tray, as a press on
    // the tray icon brings it.
    connect(m_core.get(), &AnnounceCore::showWindowRequested, this,
            guarded([this] { cltrycn1MouseDown(); }));
    connect(cltrycn1, &TCoolTrayIcon::OnMouseDown, this, guarded([this] { cltrycn1MouseDown(); }));
    connect(cltrycn1, &TCoolTrayIcon::OnMinimizeToTray, this,
            guarded([this] { cltrycn1MinimizeToTray(); }));
}

bool TFrmMain::event(QEvent* event) {
    // After the first paint has reached the screen, not during it.
    if (event->type() == QEvent::Paint && !m_themeIconQueued) {
        m_themeIconQueued = true;
        QTimer::singleShot(0, this, [this] { useThemeIcon(); });
    }
    return QWidget::event(event);
}

void TFrmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Coming back to the window, the schedule's files are looked at again.
    if (event->type() == QEvent::ActivationChange)
        markScheduleFiles();
}

void TFrmMain::FormCreate() {
    setWindowTitle(tr(Title));
    ErrorGuard::setApplicationTitle(windowTitle());
    ExePath = m_core->exePath();
    InitForm();
    initTrayIcon();
    m_closeToTrayAction->setChecked(CloseToTraySetting::load());
    // Edits made elsewhere (another program, a second desk through
    // Syncthing, a text editor) reach the lists.
    m_dataWatcher = new DataFileWatcher(
        ExePath,
        {u"timer.ini"_qs, u"timer.rules.ini"_qs, u"timer.exceptions.ini"_qs, u"lumo.ini"_qs}, this);
    connect(m_dataWatcher, &DataFileWatcher::fileChanged, this,
            [this](const QString& name) { guard([this, &name] { dataFileChanged(name); }); });
    connect(m_dataWatcher, &DataFileWatcher::conflictFound, this, [](const QString& path) {
        qCWarning(lcShell).noquote()
            << "A conflict copy Syncthing kept:" << path
            << "- the program never reads or plays it; compare it with the file it copies and "
               "remove it";
    });
}

void TFrmMain::InitForm() {
    LoadVoiceList();
    LoadTimerList();
    tmr1->SetEnabled(true);
    dtp1->setDateTime(m_timeSource->now());
    m_ruleControls->setDate(m_timeSource->now().date());
    applyChime(ChimeSetting::load());
    wndwsmdplyr1->settings().setVolume(100);
    m_core->setAudioOutput(AudioOutputSetting::load());
    pgc1->setCurrentIndex(0);
}

void TFrmMain::FormDestroy() {
    m_destroyed = true;
    tmr1->SetEnabled(false);
    m_core->finishPlayLog();
    wndwsmdplyr1->controls().stop();
    wndwsmdplyr1->close();
    xTimerIni.reset();
    m_timerRules.reset();
    m_exceptionDays.reset();
}
