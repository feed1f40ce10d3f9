// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! Looks at an engine module's file before the dynamic loader maps it. The
//! loader maps a module's segments straight from its file: a file cut short
//! (an interrupted copy or update) has segments that end past the end of the
//! file, and the process dies of SIGBUS the moment the loader touches them.
//! So a file is loaded only when it is a whole shared ELF file of this
//! process's class, byte order and machine: its ELF header, its table of
//! program headers and every segment's bytes lie within the file.
namespace ModuleFileCheck {

enum class Verdict {
    Whole,      //!< may be handed to the dynamic loader
    Unreadable, //!< cannot be opened or read
    Damaged,    //!< empty, cut short, or not an ELF shared library
    Foreign,    //!< a whole ELF file of another class, byte order or machine
};

struct Result {
    Verdict verdict{Verdict::Whole};
    //! What is wrong, in the window's language, not naming the file
    //! ("文件不完整（4096 字节，应至少有 61440 字节）"); empty when whole.
    QString reason;
};

//! Reads the file's headers (a few kilobytes at most, never its segments).
[[nodiscard]] Result check(const QString& path);

} // namespace ModuleFileCheck

} // namespace announcer
