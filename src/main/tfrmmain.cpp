#include "tfrmmain.h"

TFrmMain::TFrmMain(TFrmMainParts parts, QWidget* parent) : QWidget(parent), m_parts{std::move(parts)} {}

TFrmMain::~TFrmMain() = default;
