#pragma once

#include "playlogline.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace announcer {

class TPlayLog;

//! The play log's viewer ("播报记录"): every kept line, newest first, in
//! columns time, origin, outcome and file; a day filter ("全部日期" or one
//! day that has lines); "复制" puts the lines shown on the clipboard as the
//! log's own text, one line each. Reads the log when it opens and on "刷新".
class TPlayLogViewer final : public QDialog {
    Q_OBJECT
public:
    explicit TPlayLogViewer(const TPlayLog& log, QWidget* parent = nullptr);

    //! Reads the log again, keeping the chosen day where it still has lines.
    void Reload();
    //! Shows one day's lines; a null date shows all.
    void ShowDay(const QDate& day);
    //! The lines shown, as the log's text.
    [[nodiscard]] QString ShownText() const;

    [[nodiscard]] QTreeWidget* List() const { return m_list; }
    [[nodiscard]] QComboBox* DayFilter() const { return m_days; }

private:
    void fill();

    const TPlayLog& m_log;
    QList<PlayLogLine> m_lines;
    QComboBox* m_days{};
    QTreeWidget* m_list{};
};

} // namespace announcer
