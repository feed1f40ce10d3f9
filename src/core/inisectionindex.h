// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inifile.h"

#include <QString>
#include <QStringList>

#include <memory>

//! Finds the sections of an INI file by name without parsing the rest of
//! it, for a reader that asks every second (the schedule clock). Refresh
//! looks at the file (one stat) and reads it again only when it changed
//! (another size, modification or change time, inode or device), so a
//! change made by any program is seen at the next Refresh; in between, an
//! index of the section lines gives a section's byte range, and only that
//! range is read and parsed. What a read gives is what TIniFile gives for
//! the file as it stood at the last Refresh: the first section of a name,
//! the first key of a name within it, values as ReadString gives them.
//!
//! Memory: about 24 bytes per section line; the file's text itself is kept
//! only for a UTF-16 file (read from a copy in UTF-8), otherwise a range is
//! read from the file, which is open only while it is read.
//! Call order: Refresh, then any reads; Refresh again whenever the file may
//! have changed.
class IniSectionIndex {
public:
    explicit IniSectionIndex(QString fileName);
    ~IniSectionIndex();
    IniSectionIndex(const IniSectionIndex&) = delete;
    IniSectionIndex& operator=(const IniSectionIndex&) = delete;

    [[nodiscard]] const QString& FileName() const noexcept { return m_fileName; }

    //! Looks at the file and indexes it again when it changed; true when it did.
    bool refresh();
    //! How the last read of the whole file went (absent before the first Refresh).
    [[nodiscard]] TIniFile::ReadState state() const noexcept;
    //! The number of section lines of the file, repeated names included.
    [[nodiscard]] qsizetype sectionCount() const noexcept;

    //! As TIniFile::ReadSectionValues; false (and both lists empty) when the
    //! file has no section of that name. Reads the section's range from the
    //! file when it is still the one indexed, else indexes the file again.
    bool readSectionValues(const QString& section, QStringList& keys, QStringList& values);

    class Data;

private:
    bool readSectionValues(const QString& section, QStringList& keys, QStringList& values,
                           bool& stale) const;

    QString m_fileName;
    std::unique_ptr<Data> m_data;
};
