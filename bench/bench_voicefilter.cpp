// SPDX-License-Identifier: GPL-3.0-or-later
// Typing in the voice list: one keystroke of the filter on a large list, from
// the key to the list drawn again (the view lays its rows out in batches; the
// figure is the time until the first batch is on screen, as the user sees it).
#include "qtbenchmain.h"
#include "voicelistview.h"

#include <QApplication>
#include <QPixmap>

using namespace announcer;

namespace {

//! entries clips in groups of 200, captions "提醒 <n>", one shared picture.
VoiceCatalogue MakeCatalogue(int entries) {
    VoiceCatalogue c;
    QPixmap picture(32, 32);
    picture.fill(Qt::darkGreen);
    const int image = c.Images.addImage(QIcon(picture));
    for (int i = 0; i < entries; ++i) {
        if (i % 200 == 0) {
            VoiceGroup& group = c.Groups.emplace_back();
            group.Header = u"分组 %1"_qs.arg(c.Groups.size());
            group.GroupID = int(c.Groups.size() - 1);
        }
        VoiceGroup& group = c.Groups.back();
        VoiceItem item;
        item.Caption = u"提醒 %1"_qs.arg(i);
        item.Target = u"/clips/%1.wav"_qs.arg(i);
        item.ImageIndex = image;
        item.GroupID = group.GroupID;
        group.Items.append(c.Items.size());
        c.Items.append(item);
    }
    return c;
}

void Draw(VoiceListView& view) {
    view.doItemsLayout();
    view.viewport()->repaint();
    QApplication::processEvents();
}

//! A key that narrows the whole list to about a tenth ("提醒 1..."), then the
//! key that widens it back to everything: the two ends of typing.
void BM_FilterKeystroke(benchmark::State& state) {
    VoiceListView view;
    view.resize(672, 576);
    view.loadCatalogue(std::make_shared<const VoiceCatalogue>(MakeCatalogue(int(state.range(0)))));
    view.show();
    Draw(view);
    const bool narrow = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.setFilterText(narrow ? QString() : u"提醒 1"_qs);
        Draw(view);
        state.ResumeTiming();
        view.setFilterText(narrow ? u"提醒 1"_qs : QString());
        Draw(view);
    }
    state.SetLabel(narrow ? "narrow" : "widen");
}

} // namespace

BENCHMARK(BM_FilterKeystroke)
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
