// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up figures: a minimal Qt Widgets program that
// shows a tab widget with one Chinese label, in the font the announcer's
// window uses.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString family;
    for (const QString& candidate :
         {u"SimSun"_qs, u"宋体"_qs, u"NSimSun"_qs, u"Noto Serif CJK SC"_qs, u"Noto Sans CJK SC"_qs,
          u"WenQuanYi Zen Hei"_qs, u"Source Han Sans SC"_qs}) {
        if (QFontDatabase::families().contains(candidate, Qt::CaseInsensitive)) {
            family = candidate;
            break;
        }
    }
    QFont font = family.isEmpty() ? QApplication::font() : QFont(family);
    font.setPixelSize(12);

    QTabWidget tabs;
    tabs.setFont(font);
    auto* label = new QLabel(u"星禾网吧欢迎你！"_qs);
    tabs.addTab(label, u"即时播报(双击播报)"_qs);
    tabs.resize(688, 630);
    tabs.show();
    return app.exec();
}
