// SPDX-License-Identifier: GPL-3.0-or-later
#include "modulefilecheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#if __has_include(<elf.h>)
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>
#endif

namespace announcer {

namespace ModuleFileCheck {

#if __has_include(<elf.h>)

namespace {

// What this process is: its ELF class, byte order and machine.
constexpr bool Is64 = sizeof(void*) == 8;
using Ehdr = std::conditional_t<Is64, Elf64_Ehdr, Elf32_Ehdr>;
using Phdr = std::conditional_t<Is64, Elf64_Phdr, Elf32_Phdr>;
constexpr unsigned char OwnClass = Is64 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char OwnData = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
constexpr unsigned OwnMachine =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__i386__)
    EM_386;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__riscv)
    EM_RISCV;
#elif defined(__powerpc64__)
    EM_PPC64;
#elif defined(__s390x__)
    EM_S390;
#elif defined(__loongarch__)
    258; // EM_LOONGARCH
#elif defined(__mips__)
    EM_MIPS;
#else
    0; // not known here: not compared
#endif

QString machineName(unsigned machine) {
    switch (machine) {
    case EM_X86_64:
        return u"x86-64"_qs;
    case EM_386:
        return QCoreApplication::translate("announcer::ModuleFileCheck", "x86（32 位）");
    case EM_AARCH64:
        return u"ARM64"_qs;
    case EM_ARM:
        return QCoreApplication::translate("announcer::ModuleFileCheck", "ARM（32 位）");
    case EM_RISCV:
        return u"RISC-V"_qs;
    case EM_PPC64:
        return u"PowerPC 64"_qs;
    case EM_S390:
        return u"s390x"_qs;
    case 258:
        return u"LoongArch"_qs;
    case EM_MIPS:
        return u"MIPS"_qs;
    default:
        return QCoreApplication::translate("announcer::ModuleFileCheck", "机器类型 %1")
            .arg(machine);
    }
}

Result damaged(const QString& reason) {
    return {Verdict::Damaged, reason};
}

// needed is a lower bound, namely what the step that calls this has proved so far, so the figure
// in the message grows with the checks: the header's size, then the end of the program header
// table, then the end of the furthest segment.
Result cutShort(qint64 size, quint64 needed) {
    return damaged(QCoreApplication::translate("announcer::ModuleFileCheck",
                                               "文件不完整（%1 字节，应至少有 %2 字节），"
                                               "可能是复制或更新没有完成")
                       .arg(size)
                       .arg(needed));
}

Result foreign(const QString& reason) {
    return {Verdict::Foreign,
            QCoreApplication::translate("announcer::ModuleFileCheck", "架构不符：") + reason};
}

//! Reads count bytes at offset; false when the file ends before.
bool readAt(QFile& file, quint64 offset, void* into, qint64 count) {
    // read() may give fewer bytes than asked for, or -1 on an error; comparing with count turns
    // both into false.
    return file.seek(qint64(offset)) && file.read(static_cast<char*>(into), count) == count;
}

} // namespace

// Works from the outside in: open, size, identification bytes, full header, program header table,
// segment extents. The first check that fails returns its verdict, so the order decides which
// reason the user reads, and a field is used only after the checks its meaning depends on.
Result check(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Asked only once opening has failed, to choose between the two messages; the verdict is
        // Unreadable either way.
        const bool permitted = QFileInfo(path).isReadable();
        return {Verdict::Unreadable,
                permitted
                    ? QCoreApplication::translate("announcer::ModuleFileCheck", "无法打开文件")
                    : QCoreApplication::translate("announcer::ModuleFileCheck", "没有读取权限")};
    }
    const qint64 size = file.size();
    if (size == 0)
        return damaged(QCoreApplication::translate(
            "announcer::ModuleFileCheck", "文件是空的（0 字节），可能是复制或更新没有完成"));

    unsigned char ident[EI_NIDENT]{};
    const qint64 identBytes = file.read(reinterpret_cast<char*>(ident), EI_NIDENT);
    if (identBytes < 0)
        return {Verdict::Unreadable,
                QCoreApplication::translate("announcer::ModuleFileCheck", "无法读取文件")};
    // Compares only the bytes that were read, at most the four of the magic number. A file of
    // three bytes that match its start passes here and is reported as cut short below, while a
    // text file is reported as no library at all.
    if (std::memcmp(ident, ELFMAG, std::min<qint64>(identBytes, SELFMAG)) != 0)
        return damaged(
            QCoreApplication::translate("announcer::ModuleFileCheck", "这不是程序库文件"));
    if (identBytes < EI_NIDENT)
        return cutShort(size, sizeof(Ehdr));
    if (ident[EI_CLASS] != ELFCLASS32 && ident[EI_CLASS] != ELFCLASS64)
        return damaged(QCoreApplication::translate("announcer::ModuleFileCheck", "文件头已损坏"));
    // Has to be settled before the header is read as an Ehdr: the 32-bit and 64-bit headers have
    // different layouts, and Ehdr is the one of this process.
    if (ident[EI_CLASS] != OwnClass)
        return foreign(ident[EI_CLASS] == ELFCLASS32
                           ? QCoreApplication::translate("announcer::ModuleFileCheck",
                                                         "这是 32 位的程序库，本程序是 64 位的")
                           : QCoreApplication::translate("announcer::ModuleFileCheck",
                                                         "这是 64 位的程序库，本程序是 32 位的"));
    // The header's multi-byte fields are read below without swapping, so they mean something only
    // in this process's own byte order.
    if (ident[EI_DATA] != OwnData)
        return foreign(
            QCoreApplication::translate("announcer::ModuleFileCheck", "程序库的字节序与本机不同"));

    Ehdr header{};
    if (!readAt(file, 0, &header, sizeof header))
        return cutShort(size, sizeof header);
    if (OwnMachine != 0 && header.e_machine != OwnMachine)
        return foreign(
            QCoreApplication::translate("announcer::ModuleFileCheck", "这是 %1 的程序库，本机是 %2")
                .arg(machineName(header.e_machine), machineName(OwnMachine)));
    // Object files and fixed-address executables carry another type and end here.
    if (header.e_type != ET_DYN)
        return damaged(
            QCoreApplication::translate("announcer::ModuleFileCheck", "这不是共享库文件"));
    // The table is read straight into an array of Phdr, so its entry size must match exactly.
    // PN_XNUM says that the true count is kept outside this field; it is refused rather than taken
    // as a count.
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return damaged(QCoreApplication::translate("announcer::ModuleFileCheck", "文件头已损坏"));

    // The table of program headers, then every segment's bytes.
    const quint64 tableEnd = quint64(header.e_phoff) + quint64(header.e_phnum) * sizeof(Phdr);
    // With a 64-bit header, a table at offset 64 with 9 entries of 56 bytes ends at 64 + 504 =
    // 568; a file of 400 bytes is reported as needing at least 568.
    if (tableEnd > quint64(size))
        return cutShort(size, tableEnd);
    std::vector<Phdr> segments(header.e_phnum);
    if (!readAt(file, header.e_phoff, segments.data(), qint64(segments.size() * sizeof(Phdr))))
        return {Verdict::Unreadable,
                QCoreApplication::translate("announcer::ModuleFileCheck", "无法读取文件")};
    // Starts at the table's end, so the table counts even when no segment has bytes in the file.
    quint64 needed = tableEnd;
    for (const Phdr& segment : segments) {
        // A segment with no bytes in the file takes nothing from it, so its offset must not raise
        // the size needed.
        if (segment.p_filesz == 0)
            continue;
        // Without this test the sum below could wrap round to a small number, and a broken header
        // would pass as fitting the file.
        if (segment.p_offset > std::numeric_limits<quint64>::max() - segment.p_filesz)
            return damaged(
                QCoreApplication::translate("announcer::ModuleFileCheck", "程序头已损坏"));
        // The furthest end counts, whatever the order of the segments: one of 4096 bytes at 0 and
        // one of 1000 bytes at 8192 need 9192 bytes.
        needed = std::max<quint64>(needed, quint64(segment.p_offset) + segment.p_filesz);
    }
    // A longer file passes: what follows the last segment, such as section headers, is not looked
    // at.
    if (needed > quint64(size))
        return cutShort(size, needed);
    return {};
}

#else

Result Check(const QString&) {
    return {}; // no ELF files here: the loader's own checks hold
}

#endif

} // namespace ModuleFileCheck

} // namespace announcer
