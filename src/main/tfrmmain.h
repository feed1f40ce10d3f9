// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindowparts.h"
#include "scheduleentry.h"

#include <QDate>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class QTabWidget;
class QToolButton;
class QTreeView;
class TCoolTrayIcon;
class TDateTimePicker;
class TIniFile;
class TLabeledEdit;
class TLumoLabel;
class TRadioGroup;
class TWindowsMediaPlayer;

namespace announcer {
struct ChimeSetting;
class AnnounceCore;
class CornerWidget;
class DataFileWatcher;
class ExceptionDayFile;
class ExceptionDays;
class TAnchors;
class ScheduleClock;
class ScheduleEditor;
class ScheduleRuleControls;
class ScheduleRules;
class VoiceListView;
} // namespace announcer

//! The one window of the program: four tabs (instant broadcast, schedule,
//! player, speech) and three link labels at its foot. Creating it creates
//! every control and runs FormCreate; destroying it runs FormDestroy. What
//! the program does lies below it, in the application core: the handlers
//! read the controls, call the core's commands and show what it reports.
class TFrmMain : public QWidget {
    Q_OBJECT
public:
    //! The window title, also the application title that titles error boxes.
    static constexpr char Title[] = QT_TR_NOOP("朔岚播报台 V1.1.0.1015");

    //! Throws std::invalid_argument when a part is missing.
    explicit TFrmMain(announcer::MainWindowParts parts, QWidget* parent = nullptr);
    ~TFrmMain() override;

    //! The program folder with its trailing separator; set once by FormCreate.
    QString ExePath;
    //! The schedule file; bound by LoadTimerList, released by FormDestroy.
    std::unique_ptr<TIniFile> xTimerIni;

    // Link labels
    TLumoLabel* lbl1{};
    TLumoLabel* lbl2{};
    TLumoLabel* lbl6{};
    QTabWidget* pgc1{};
    // Instant broadcast
    QWidget* ts1{};
    announcer::VoiceListView* lv1{};
    // Schedule
    QWidget* ts2{};
    QToolButton* btn1{};
    QLabel* lbl4{};
    QTreeView* lv2{};
    TLabeledEdit* lbledt2{};
    QPushButton* btn2{};
    QPushButton* btn3{};
    QPushButton* btn4{};
    TDateTimePicker* dtp1{};
    //! The schedule clock; enabled by InitForm, disabled first by FormDestroy.
    std::unique_ptr<announcer::ScheduleClock> tmr1;
    //! The schedule list's pictures: image 0, a 20 by 20 clock face, marks every row.
    QList<QIcon> il2;
    // Player
    QWidget* ts3{};
    TWindowsMediaPlayer* wndwsmdplyr1{};
    // Speech
    QWidget* ts4{};
    QLabel* lbl5{};
    QPlainTextEdit* mmo1{};
    QPushButton* btn5{};
    QPushButton* btn6{};
    TRadioGroup* rg2{};
    QPushButton* btn7{};
    // Tray icon
    TCoolTrayIcon* cltrycn1{};
    //! Beside the designed controls, in the tab bar's corner on every page:
    //! stop all sound, what is playing, and a menu that features add their
    //! actions to (cornerWidget->addMenuAction).
    announcer::CornerWidget* cornerWidget{};

    // Start-up and shutdown
    void FormCreate();
    void InitForm();
    void FormDestroy();

    // Voice library
    void LoadVoiceList();
    //! LoadVoiceList after the catalogue changed on disk: the entry selected
    //! stays selected where the new list has it (same group, caption and target).
    void reloadVoiceList();
    void lv1DblClick();

    // Playback
    //! Plays the file in the player (the core's engine), unlogged.
    void PlayFile(const QString& fileName);
    //! Shows what plays, and its remaining time, in the corner, and marks
    //! the entry that plays in the voice list.
    void showNowPlaying();
    //! Opens the play log's viewer (one at a time, beside the window); Ctrl+L.
    void showPlayLog();
    //! Opens the sound output setting; a choice confirmed plays from then on,
    //! media and speech alike, and is kept for the next start. Ctrl+Shift+O.
    void chooseAudioOutput();

    // Schedule
    void LoadTimerList();
    void tmr1Timer();
    void lv2Click();
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    //! Marks again the schedule rows whose file is missing, while the
    //! schedule page is in front: files come and go while the program runs.
    void markScheduleFiles();
    //! Writes the line above the editor's fields: when the next announcement
    //! plays and what it is, and how today plays on an exception day.
    void showNextAnnouncement();
    //! The entry the schedule plays next, as the schedule is now (its rules
    //! and exception days, what ShowNextAnnouncement tells); nothing when
    //! none is due in the days looked at or the schedule is not open.
    [[nodiscard]] std::optional<ScheduleEntry> nextScheduledEntry() const;
    //! Opens the schedule's exception days (one dialog at a time, beside the
    //! window); every change there goes to the file at once.
    void showExceptionDays();
    //! 提示音…: the chime before scheduled entries; a choice confirmed plays
    //! from the next entry on and is kept for the next start.
    void chooseChime();
    //! The chime setting in the core and in the rule controls.
    void applyChime(const announcer::ChimeSetting& chime);
    //! A file of the data folder changed on disk, written by another program
    //! or desk (DataFileWatcher): the list, the line of what plays next or
    //! the voice list follow it.
    void dataFileChanged(const QString& name);
    //! 导出…: writes the schedule, its rules, the exception days and the
    //! clips they name in the data folder to one file the user chooses.
    void exportSchedule();
    //! 导入…: reads such a file and, once the user agrees to replace the
    //! entries there are, makes it the schedule; a bad file changes nothing.
    void importSchedule();

    // Tray icon
    //! The last step of FormCreate: the window's icon, shown in the tray.
    void initTrayIcon();
    //! The icon theme's picture of the program, where it has one, for the
    //! window and the tray in place of the built-in one: asked once the
    //! window has first painted (or at once by a start into the tray).
    void useThemeIcon();
    //! 关闭窗口时隐藏到托盘: whether closing the window from the desktop hides
    //! it to the tray rather than ending the program; kept for the next start.
    void setCloseToTray(bool on);
    //! 退出: ends the program, whether or not closing hides to the tray.
    void quit();
    void cltrycn1MouseDown();
    void cltrycn1MinimizeToTray();

    // Speech
    void btn5Click();
    void btn6Click();
    void btn7Click();
    //! An information box titled "提示", modal to owner.
    void ShowInfo(QWidget* owner, const QString& text);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void createComponents(std::unique_ptr<announcer::IClockTimer> clockTimer);
    void connectHandlers();
    //! Runs one editor operation over the schedule's controls and files.
    void runScheduleEditor(void (announcer::ScheduleEditor::*operation)());
    //! ShowNextAnnouncement once the current event is done (list changes
    //! come in bursts).
    void showNextAnnouncementSoon();

    std::shared_ptr<announcer::AnnounceCore> m_core;
    std::shared_ptr<announcer::IDesktop> m_desktop;
    std::shared_ptr<announcer::IDialogs> m_dialogs;
    std::shared_ptr<announcer::ITimeSource> m_timeSource;
    announcer::SoundRecorderFactory m_soundRecorders;
    //! The recorder dialog while it is open.
    QPointer<QWidget> m_recorderDialog;
    announcer::TAnchors* m_anchors{};
    QShortcut* m_stopAllKey{};
    QPointer<QWidget> m_playLogViewer;
    //! The rules of the schedule's entries, beside "timer.ini"; bound with it.
    std::unique_ptr<announcer::ScheduleRules> m_timerRules;
    //! The schedule's exception days, beside "timer.ini"; bound with it.
    std::unique_ptr<announcer::ExceptionDayFile> m_exceptionDays;
    //! The editor's rule controls, right of the list below the buttons.
    announcer::ScheduleRuleControls* m_ruleControls{};
    //! The date the rule column was last written for.
    QDate m_ruleCaptionDate;
    //! The line above the editor's fields (ShowNextAnnouncement), the moment
    //! it was written for and the moment it tells; it is written afresh when
    //! that moment has come, the day turns or the list changes.
    QLabel* m_nextLine{};
    QDateTime m_nextLineFor;
    QDateTime m_nextLineDue;
    bool m_nextLinePending{false};
    //! The exception days as last read, for the line and the list.
    std::unique_ptr<announcer::ExceptionDays> m_exceptionDaysShown;
    //! Below the rule controls: the exception days, the schedule's export and import.
    QPushButton* m_exceptionDaysButton{};
    QPushButton* m_exportButton{};
    QPushButton* m_importButton{};
    QPointer<QWidget> m_exceptionDaysDialog;
    QAction* m_closeToTrayAction{};
    //! Watches the data folder's files that other programs may change.
    announcer::DataFileWatcher* m_dataWatcher{};
    bool m_destroyed{false};
    bool m_themeIconQueued{false};
    bool m_themeIconAsked{false};
};
