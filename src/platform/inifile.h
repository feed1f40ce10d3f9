#pragma once

#include <QString>
#include <QList>
#include <QStringList>

//! An INI file in the Windows private-profile format: "[section]" lines and
//! "key=value" lines. Section and key names compare without regard to case.
//! Nothing is cached: every call reads (or rewrites) the file on disk, so
//! changes made by other programs are seen at once.
//!
//! Encodings: UTF-8 with or without a BOM, UTF-16 (LE or BE) with a BOM, else
//! GB18030. A write keeps the file's encoding; a new file is UTF-8.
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
    void ReadSectionValues(const QString& section, QStringList& keys, QStringList& values) const;
    struct Section {
        QString name;
        QStringList keys;   //!< as ReadSection gives them
        QStringList values; //!< as ReadString gives them, one per key
    };
    //! ReadSections, then ReadSectionValues of each, in one read of the file.
    [[nodiscard]] QList<Section> ReadAll() const;
    //! Replaces an existing key in its place, appends a new key at the end of
    //! its section, a new section at the end of the file, creates an absent
    //! file. On disk when it returns. Throws EIniFileException naming the
    //! file when it cannot be written.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    //! Removes the key's line; the section stays. An absent key or a failed
    //! write passes silently.
    void DeleteKey(const QString& section, const QString& ident);

private:
    QString m_fileName;
};
