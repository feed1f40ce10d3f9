// SPDX-License-Identifier: GPL-3.0-or-later
#include "hotkeysettings.h"

#include <QSettings>

#include <memory>

namespace announcer {

namespace {

// Reads and writes the hotkey settings in an INI file of the user's scope. The load() and save()
// without arguments open that file and pass it to the overloads that do the work on whatever
// QSettings they are given. Both overloads must use the same group, key names and PortableText
// form, or saved keys are lost on the next start.
std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, u"announcer"_qs,
                                       u"announcer"_qs);
}

} // namespace

HotkeySettings HotkeySettings::load() {
    return load(*userSettings());
}

void HotkeySettings::save() const {
    const std::unique_ptr<QSettings> settings = userSettings();
    save(*settings);
    // Writes the file out now and does not leave it to the event loop.
    settings->sync();
}

HotkeySettings HotkeySettings::load(QSettings& settings) {
    HotkeySettings loaded;
    settings.beginGroup(u"hotkeys"_qs);
    loaded.enabled = settings.value(u"enabled"_qs, false).toBool();
    // A missing value keeps the default key, while a stored empty one means the user wants no stop
    // key; contains() tells the two apart.
    if (settings.contains(u"stopAll"_qs))
        loaded.stopAll = QKeySequence::fromString(settings.value(u"stopAll"_qs).toString(),
                                                  QKeySequence::PortableText);
    const int count = settings.beginReadArray(u"entries"_qs);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        EntryKey entry{settings.value(u"group"_qs).toString(),
                       settings.value(u"caption"_qs).toString(),
                       QKeySequence::fromString(settings.value(u"key"_qs).toString(),
                                                QKeySequence::PortableText)};
        // An entry without a caption or a readable key is dropped; an empty group is accepted.
        if (!entry.caption.isEmpty() && !entry.key.isEmpty())
            loaded.entries.append(entry);
    }
    settings.endArray();
    settings.endGroup();
    return loaded;
}

void HotkeySettings::save(QSettings& settings) const {
    settings.beginGroup(u"hotkeys"_qs);
    settings.setValue(u"enabled"_qs, enabled);
    settings.setValue(u"stopAll"_qs, stopAll.toString(QKeySequence::PortableText));
    // Clears the old array first: saving one entry over three would otherwise leave the values of
    // the second and third in the file.
    settings.remove(u"entries"_qs);
    settings.beginWriteArray(u"entries"_qs, int(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(u"group"_qs, entries[i].group);
        settings.setValue(u"caption"_qs, entries[i].caption);
        settings.setValue(u"key"_qs, entries[i].key.toString(QKeySequence::PortableText));
    }
    settings.endArray();
    settings.endGroup();
}

} // namespace announcer
