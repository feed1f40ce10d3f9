// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's values on an arbitrary "lumo.ini": each value read by the
// real INI reader, resolved into its target as the voice list does, and the
// resolved entry double-clicked with a recording player and desktop.
//
// Checked: a value without separator names a program in the system program
// folder, ".\" (or "./") at its start the program folder, anything else stays
// as written; a folder target ends in a separator; the double-click hands the
// target over unchanged, to the player for a clip and to the desktop for
// anything else, a batch file minimised.

#include "fakedesktop.h"
#include "fuzzcheck.h"
#include "inifile.h"
#include "paths.h"
#include "voicecataloguebuilder.h"
#include "voicedispatch.h"
#include "voiceitem.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace announcer;

namespace {

const QString& ExePath() {
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto shm = std::make_unique<QTemporaryDir>(u"/dev/shm/fuzz_catalogue-XXXXXX"_qs);
        return shm->isValid() ? std::move(shm) : std::make_unique<QTemporaryDir>();
    }();
    static const QString path = dir->path() + u"/程序/"_qs;
    return path;
}

void CheckValue(const QString& key, const QString& value) {
    const QString& exePath = ExePath();
    const QString target = VoiceCatalogueBuilder::resolveTarget(value, exePath);
    if (!value.contains(u'\\') && !value.contains(u'/'))
        FUZZ_CHECK(target == VoiceCatalogueBuilder::SystemFolder + value, value << target);
    else if (value.startsWith(u".\\") || value.startsWith(u"./"))
        FUZZ_CHECK(target == exePath + value.mid(2), value << target);
    else
        FUZZ_CHECK(target == value, value << target);
    if (VoiceCatalogueBuilder::isFolderTarget(target))
        FUZZ_CHECK(Paths::isSeparator(target.back()) && !Paths::isUrl(target), target);

    VoiceItem item;
    item.Caption = key;
    item.Target = target;
    item.WorkingFolder = Paths::extractFilePath(target);
    FakeDesktop desktop;
    QStringList played;
    dispatchVoiceItem(
        item, [&](const QString& path) { played << path; }, &desktop);

    const QString ext = Paths::extractFileExt(target).toLower();
    const bool clip = ext == u".wav" || ext == u".wma" || ext == u".mp3";
    if (clip) {
        FUZZ_CHECK(played == QStringList{target} && desktop.calls.isEmpty(), target << played);
        return;
    }
    FUZZ_CHECK(played.isEmpty() && desktop.calls.size() == 1, target << played);
    const FakeDesktop::Call& call = desktop.calls.front();
    FUZZ_CHECK(call.target == target && call.parameters.isEmpty() &&
                   call.workingFolder == item.WorkingFolder,
               target << call.target << call.parameters << call.workingFolder);
    const bool batch = Paths::extractFileExt(target).compare(u".bat", Qt::CaseInsensitive) == 0;
    FUZZ_CHECK((call.show == IDesktop::ShowMode::Minimized) == batch, target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString catalogue = ExePath() + u"lumo.ini"_qs;
    {
        static const bool made = QDir().mkpath(ExePath());
        FUZZ_CHECK(made, ExePath());
        QFile file(catalogue);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), catalogue);
        file.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    for (const TIniFile::Section& section : TIniFile(catalogue).readAll()) {
        for (qsizetype k = 0; k < section.keys.size(); ++k)
            CheckValue(section.keys[k], section.values[k]);
    }
    return 0;
}
