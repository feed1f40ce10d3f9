// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up figures: a plain Qt Widgets tab window with
// one Chinese label, at the announcer's window size, and nothing more (the
// fonts are whatever Qt and fontconfig pick for the text).
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTabWidget tabs;
    tabs.addTab(new QLabel(u"星禾网吧欢迎你！"_qs), u"即时播报(双击播报)"_qs);
    tabs.resize(688, 630);
    tabs.show();
    return app.exec();
}
