// SPDX-License-Identifier: GPL-3.0-or-later
// The path helpers on arbitrary text: the input's bytes taken as UTF-16 code
// units, lone surrogates and all.
//
// Checked: the folder part and the file name put together give the path;
// the file name holds no separator or ":"; the extension is the file name's
// tail from its last "."; the file-system form only turns "\" into "/"; a
// URL starts with a scheme of two or more characters, so no path passes for one;
// the file tests never call one path both a file and a folder.

#include "fuzzcheck.h"
#include "paths.h"

#include <cstddef>
#include <cstdint>

using namespace announcer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString path(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < path.size(); ++i)
        path[i] = QChar(char16_t(data[2 * i] | data[2 * i + 1] << 8));

    const QString folder = Paths::extractFilePath(path);
    const QString name = Paths::extractFileName(path);
    const QString ext = Paths::extractFileExt(path);
    const qsizetype last = Paths::lastDelimiter(path);
    FUZZ_CHECK(folder + name == path, folder << name << path);
    FUZZ_CHECK(folder.size() == last + 1, folder << last);
    FUZZ_CHECK(folder.isEmpty() || Paths::isSeparator(folder.back()) || folder.back() == u':',
               folder);
    for (const QChar c : name)
        FUZZ_CHECK(!Paths::isSeparator(c) && c != u':', name);
    FUZZ_CHECK(name.endsWith(ext), name << ext);
    if (ext.isEmpty())
        FUZZ_CHECK(!name.contains(u'.'), name);
    else
        FUZZ_CHECK(ext.lastIndexOf(u'.') == 0 && name.lastIndexOf(u'.') == name.size() - ext.size(),
                   name << ext);

    const QString fs = Paths::toFileSystem(path);
    FUZZ_CHECK(fs.size() == path.size() && !fs.contains(u'\\'), fs);
    for (qsizetype i = 0; i < path.size(); ++i)
        FUZZ_CHECK(fs[i] == path[i] || (path[i] == u'\\' && fs[i] == u'/'), path << fs);

    // A URL begins with an ASCII letter and has its ":" after a scheme of
    // two or more characters without a separator: a path (absolute, relative
    // or with a drive) never passes for one.
    if (Paths::isUrl(path)) {
        const qsizetype colon = path.indexOf(u':');
        FUZZ_CHECK(colon >= 2 && path[0].unicode() < 128 && path[0].isLetter(), path);
        for (qsizetype i = 0; i < colon; ++i)
            FUZZ_CHECK(!Paths::isSeparator(path[i]) && !path[i].isSpace(), path);
    }

    // Only looks: a FIFO or a device is never opened.
    FUZZ_CHECK(!(Paths::fileExists(path) && Paths::directoryExists(path)), path);
    return 0;
}
