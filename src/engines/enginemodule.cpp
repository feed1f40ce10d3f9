// SPDX-License-Identifier: GPL-3.0-or-later
#include "enginemodule.h"

#include "modulefilecheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace announcer {

namespace {

// Left off the messages for an unreadable file and for a missing system library. Being a function,
// it looks the translation up at each call.
QString reinstall() {
    return QCoreApplication::translate("announcer::EngineModule", "请重新安装朔岚播报台。");
}

//! The dynamic loader's reason, which names the file twice and speaks of
//! "No such file or directory" for a library the module needs, told as
//! what it means.
QString loadFailure(const QString& path, const QString& loaderText) {
    // Brackets, colons and spaces end the name, so "(libfoo.so.1: cannot open shared object file"
    // captures "libfoo.so.1". Loader text worded differently falls through to the general message
    // below.
    static const QRegularExpression missingLibrary(
        uR"(([^\s:()]+\.so[^\s:()]*): cannot open shared object file)"_qs);
    static const QRegularExpression missingSymbol(uR"(undefined symbol: ([^\s,()]+))"_qs);
    if (const QRegularExpressionMatch m = missingLibrary.match(loaderText); m.hasMatch())
        return QCoreApplication::translate(
                   "announcer::EngineModule",
                   "无法加载模块文件“%1”：缺少它需要的程序库 %2。请安装 %2 所在的软件包。")
            .arg(path, m.captured(1));
    if (const QRegularExpressionMatch m = missingSymbol.match(loaderText); m.hasMatch())
        return QCoreApplication::translate(
                   "announcer::EngineModule",
                   "无法加载模块文件“%1”：已安装的程序库中没有它需要的函数 %2，"
                   "程序库的版本可能不符。")
                   .arg(path, m.captured(1)) +
               reinstall();
    // Both values go into one arg() call, so a "%1" or "%2" inside a path is not replaced in turn.
    return QCoreApplication::translate("announcer::EngineModule", "无法加载模块文件“%1”（%2）。")
               .arg(path, loaderText) +
           reinstall();
}

} // namespace

EngineModule::EngineModule(QString fileName)
    : m_fileName{std::move(fileName)} {}

QStringList EngineModule::searchPath() {
    // applicationDirPath() needs the application object to exist. A module beside the program
    // comes before an installed one: /opt/app/bin is searched first, then /opt/app/lib/announcer.
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder, QDir::cleanPath(programFolder + u"/../lib/announcer"_qs)};
}

// Takes the first file in folder order that passes the check, so a damaged copy in an earlier
// folder does not hide a whole one in a later folder. On false, m_error holds the text to show.
bool EngineModule::load(const QStringList& folders) {
    QString found;
    QString refused; // why the first file found was not loaded
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(m_fileName);
        if (!QFileInfo(candidate).isFile())
            continue;
        const ModuleFileCheck::Result check = ModuleFileCheck::check(candidate);
        if (check.verdict == ModuleFileCheck::Verdict::Whole) {
            found = candidate;
            break;
        }
        // Only the first refusal is kept; the search still goes on, and a whole file found later
        // makes it irrelevant.
        if (!refused.isEmpty())
            continue;
        switch (check.verdict) {
        case ModuleFileCheck::Verdict::Unreadable:
            refused =
                QCoreApplication::translate("announcer::EngineModule", "无法读取模块文件“%1”：%2。")
                    .arg(candidate, check.reason);
            break;
        case ModuleFileCheck::Verdict::Foreign:
            refused = QCoreApplication::translate("announcer::EngineModule",
                                                  "模块文件“%1”不能在本机使用，%2。")
                          .arg(candidate, check.reason) +
                      reinstall();
            break;
        default:
            refused =
                QCoreApplication::translate("announcer::EngineModule", "模块文件“%1”已损坏：%2。")
                    .arg(candidate, check.reason) +
                reinstall();
            break;
        }
    }
    if (found.isEmpty()) {
        // A refused file is reported ahead of "not found", which is left for the case where no
        // folder held the file at all.
        m_error = !refused.isEmpty()
                      ? refused
                      : QCoreApplication::translate("announcer::EngineModule",
                                                    "找不到模块文件 %1（查找过的文件夹：%2）。")
                                .arg(m_fileName, folders.join(QCoreApplication::translate(
                                                     "announcer::EngineModule", "、"))) +
                            reinstall();
        return false;
    }
    m_library.setFileName(found);
    // The search is over by now: when the loader rejects this file, later folders are not tried.
    if (!m_library.load()) {
        m_error = loadFailure(found, m_library.errorString());
        return false;
    }
    m_error.clear();
    return true;
}

// Call after load() has returned true. The pointer stays usable after this object is gone, because
// QLibrary's destructor does not unload the library. A null result sets m_error; success leaves it
// untouched.
QFunctionPointer EngineModule::symbol(const char* name) {
    const QFunctionPointer symbol = m_library.resolve(name);
    if (!symbol)
        m_error = QCoreApplication::translate("announcer::EngineModule",
                                              "模块文件“%1”缺少入口函数 %2，它可能来自另一个版本。")
                      .arg(m_library.fileName(), QString::fromLatin1(name)) +
                  reinstall();
    return symbol;
}

} // namespace announcer
