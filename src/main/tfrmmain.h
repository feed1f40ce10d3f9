#pragma once

#include "tfrmmainparts.h"

#include <QWidget>

//! The one window of the program.
class TFrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TFrmMain(TFrmMainParts parts, QWidget* parent = nullptr);
    ~TFrmMain() override;

    QString ExePath;

private:
    TFrmMainParts m_parts;
};
