// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exception.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

//! An INI file in the Windows private-profile format: "[section]" lines and
//! "key=value" lines. Section and key names compare without regard to case.
//! Nothing is cached: every call reads (or rewrites) the file on disk, so
//! changes made by other programs are seen at once.
//!
//! Lines end with CR LF, LF or a lone CR. A line whose first non-blank
//! character is ";" is a comment; every other line with "=" is a key ("#"
//! starts no comment).
//!
//! Only a regular file (or a link to one) is read: a folder, FIFO, device or
//! socket under the name reads as an absent file, without blocking, and a
//! write over it raises the error naming the file and leaves it in place.
//!
//! Encodings: UTF-16 (LE or BE) and UTF-8 by their byte-order marks. Without
//! one, the file is UTF-8 when it is valid UTF-8, and also when the
//! continuation bytes of its well-formed multi-byte UTF-8 sequences are more
//! than four times its malformed sequences (a UTF-8 file with a stray byte or
//! a character cut short); otherwise it is GB18030 (the ANSI code page of
//! Chinese Windows), whose text forms well-formed UTF-8 only here and there
//! by chance. Malformed bytes read as U+FFFD.
//! A write encodes everything it adds in the file's one encoding and leaves
//! the bytes of untouched lines as they are (line breaks included); a new file
//! is UTF-8. A stray last byte of a UTF-16 file (odd length) is no part of its
//! text: reads ignore it and a write drops it.
//!
//! Writes are atomic and durable (temporary file, flush, rename over), keep
//! the file's permissions, and are serialised between processes by an
//! advisory lock, so two running copies never lose each other's writes.
class TIniFile {
public:
    //! Binds the object to a path; binding does not touch the disk.
    explicit TIniFile(QString fileName);

    [[nodiscard]] const QString& FileName() const noexcept { return m_fileName; }

    //! Every section name in file order; an absent file gives an empty list.
    void ReadSections(QStringList& strings) const;
    //! The key names of a section in file order; an absent section gives an empty list.
    void ReadSection(const QString& section, QStringList& strings) const;
    //! The key's value cut to 2047 characters and without one matching pair of
    //! enclosing quotes ('...' or "..."), or defaultValue when absent.
    [[nodiscard]] QString ReadString(const QString& section, const QString& ident,
                                     const QString& defaultValue) const;
    //! ReadSection and ReadString of each of its keys in one read of the file:
    //! keys receives the key names in file order, values their values.
    void readSectionValues(const QString& section, QStringList& keys, QStringList& values) const;
    struct Section {
        QString name;
        QStringList keys;   //!< as ReadSection gives them
        QStringList values; //!< as ReadString gives them, one per key
    };
    //! How a read went: the file read, no file under the name, or a file (or
    //! something else) under the name that could not be read, which reads as
    //! empty all the same.
    enum class ReadState { Read, Absent, Unreadable };
    //! ReadSections, then ReadSectionValues of each, in one read of the file;
    //! state, when given, says how the read went.
    [[nodiscard]] QList<Section> readAll(ReadState* state = nullptr) const;
    //! ReadAll without holding it all: onEntry gets each key of each section
    //! ReadAll lists, in file order, with its section's name and its value.
    void forEachEntry(const std::function<void(const QString& section, const QString& key,
                                               const QString& value)>& onEntry,
                      ReadState* state = nullptr) const;
    //! Replaces an existing key in its place, appends a new key at the end of
    //! its section, a new section at the end of the file, creates an absent
    //! file. On disk when it returns. Throws EIniFileException naming the
    //! file when it cannot be written.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    //! Adds a new key at the end of its section (or of a new section) and
    //! returns its name: ident when the section has no such key, else the
    //! first of ident + "-2", "-3"... that it does not have. Choosing the name
    //! and writing happen under one lock, so two copies adding under the same
    //! ident at once both get a key of their own. Errors as WriteString.
    QString addString(const QString& section, const QString& ident, const QString& value);
    //! Replaces the whole file with sections, their keys and values, in the
    //! file's encoding and line break (UTF-8 for a new file): one write, as
    //! atomic, durable and locked as WriteString's. Errors as WriteString.
    void writeAll(const QList<Section>& sections);
    //! Removes the key's line; the section stays. An absent key or a failed
    //! write passes silently.
    void DeleteKey(const QString& section, const QString& ident);
    //! Removes the temporary files that writers of this file killed between
    //! writing and renaming left beside it; a live writer's stay. Cheap (one
    //! look at the folder), never waits (does nothing while another process
    //! is writing there), silent on failure; meant for start-up.
    void removeStaleTemporaries();

    //! The error a failed write raises: "无法写入文件" and the file's
    //! full path. Callers that find a change did not reach the file raise it too.
    [[nodiscard]] announcer::EIniFileException writeError() const;

private:
    QString m_fileName;
};
