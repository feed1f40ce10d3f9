// SPDX-License-Identifier: GPL-3.0-or-later
// The voice list of 200,000 clips in a window of its own, for the
// accessibility figures (bench/accessibility.sh):
//   a11y_list ours    the program's list
//   a11y_list stock   a plain QListView over the same rows, as Qt exposes it
#include "voicelistview.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>

#include <cstring>

using namespace announcer;

namespace {

// 50 groups of 4,000 make the 200,000 clips.
constexpr int Groups = 50;
constexpr int PerGroup = 4000;

// Builds the rows in memory; the target paths are only text here, and no clip is created. Call it
// after QApplication exists, since QPixmap needs one.
VoiceCatalogue Catalogue() {
    VoiceCatalogue c;
    QPixmap picture(32, 32);
    picture.fill(Qt::darkGreen);
    c.Images.addImage(QIcon(picture));
    for (int g = 0; g < Groups; ++g) {
        VoiceGroup& group = c.Groups.emplace_back();
        group.Header = u"分组 %1"_qs.arg(g);
        group.GroupID = g;
        for (int i = 0; i < PerGroup; ++i) {
            VoiceItem item;
            item.Caption = u"语音 %1-%2"_qs.arg(g).arg(i);
            item.Target = u"/clips/%1-%2.wav"_qs.arg(g).arg(i);
            item.ImageIndex = 0;
            item.GroupID = g;
            // The size before the append is the index the item is about to get: the first item of
            // group 1 records 4000. Appending first would shift every index by one.
            group.Items.append(c.Items.size());
            c.Items.append(std::move(item));
        }
    }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool stock = argc > 1 && std::strcmp(argv[1], "stock") == 0;
    // Declared after app, so the widget is destroyed before the QApplication it depends on.
    std::unique_ptr<QListView> view;
    if (stock) {
        QStringList rows;
        const VoiceCatalogue c = Catalogue();
        for (const VoiceGroup& group : c.Groups) {
            // A plain list has no groups, so each header becomes an ordinary row: 200,050 rows in
            // all.
            rows.append(group.Header);
            for (const qsizetype item : group.Items)
                rows.append(c.Items[item].Caption);
        }
        view = std::make_unique<QListView>();
        view->setViewMode(QListView::IconMode);
        view->setLayoutMode(QListView::Batched);
        // Lays out 2,000 rows at a time, returning to the event loop between batches.
        view->setBatchSize(2000);
        view->setModel(new QStringListModel(rows, view.get()));
    } else {
        auto list = std::make_unique<VoiceListView>();
        list->loadCatalogue(std::make_shared<const VoiceCatalogue>(Catalogue()));
        view = std::move(list);
    }
    view->setWindowTitle(stock ? u"stock"_qs : u"ours"_qs);
    view->resize(680, 580);
    view->show();
    return app.exec();
}
