// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicedispatch.h"

#include "paths.h"
#include "voicecataloguebuilder.h"
#include "voiceitem.h"

using namespace announcer;

namespace {

//! Lower-cases the letters A to Z and leaves every other character alone.
QString lowerAsciiLetters(QString text) {
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

} // namespace

void announcer::dispatchVoiceItem(const VoiceItem& item,
                                  const std::function<void(const QString&)>& playFile,
                                  IDesktop* desktop) {
    if (VoiceCatalogueBuilder::isVoiceClip(item.Target)) {
        playFile(item.Target);
        return;
    }
    if (desktop)
        RunFile(*desktop, item.Target, item.Parameters, item.WorkingFolder);
}

bool RunFile(IDesktop& desktop, const QString& target, const QString& parameters,
             const QString& workingFolder) {
    const bool batch = lowerAsciiLetters(Paths::extractFileExt(target)) == u".bat";
    return desktop.shellExecute(target, parameters, workingFolder,
                                batch ? IDesktop::ShowMode::Minimized
                                      : IDesktop::ShowMode::ShowDefault);
}
