// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QLabel;
class QTableView;

namespace announcer {

class PlayLogModel;
class PlayLog;

//! The play log's viewer ("播报记录"): every kept line, newest first, in
//! columns time, origin, outcome and file; a day filter ("全部日期" or one
//! day that has lines); "复制" puts the lines shown on the clipboard as the
//! log's own text, one line each; "刷新" reads the log again. The log is
//! read off the window's thread (PlayLogModel), newest month first, and
//! lines written while the viewer is open show at once. A line tells how
//! many lines could not be written, if any.
class PlayLogViewer final : public QDialog {
    Q_OBJECT
public:
    explicit PlayLogViewer(const PlayLog& log, QWidget* parent = nullptr);

    //! Reads the log again, keeping the chosen day.
    void reload();
    //! Shows one day's lines; a null date shows all.
    void showDay(const QDate& day);
    //! The lines shown, as the log's text.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QTableView* list() const { return m_list; }
    [[nodiscard]] QComboBox* dayFilter() const { return m_days; }
    [[nodiscard]] PlayLogModel* model() const { return m_model; }
    //! What the viewer says of the log: reading, how many lines, lines lost.
    [[nodiscard]] QLabel* status() const { return m_status; }

private:
    void showDays();
    void showStatus();

    const PlayLog& m_log;
    PlayLogModel* m_model{};
    QComboBox* m_days{};
    QTableView* m_list{};
    QLabel* m_status{};
};

} // namespace announcer
