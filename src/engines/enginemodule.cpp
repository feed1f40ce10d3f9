/*
 * Finds a shared library by file name in a list of folders, loads it and looks up its exported
 * functions. Load() must succeed before Symbol() is used; both leave the reason for a failure in
 * m_error, which a successful Load() clears.
 */
#include "enginemodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace announcer {

EngineModule::EngineModule(QString fileName)
    : m_fileName{std::move(fileName)} {}

QStringList EngineModule::SearchPath() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder, QDir::cleanPath(programFolder + u"/../lib/announcer"_qs)};
}

bool EngineModule::Load(const QStringList& folders) {
    QString found;
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(m_fileName);
        // The first folder with a regular file of that name decides: if that file then fails to
        // load, later folders are not tried.
        if (QFileInfo(candidate).isFile()) {
            found = candidate;
            break;
        }
    }
    if (found.isEmpty()) {
        m_error = QStringLiteral("%1 was not found in %2")
                      .arg(m_fileName, folders.join(QStringLiteral(", ")));
        return false;
    }
    m_library.setFileName(found);
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

QFunctionPointer EngineModule::Symbol(const char* name) {
    const QFunctionPointer symbol = m_library.resolve(name);
    if (!symbol)
        m_error = m_library.errorString();
    return symbol;
}

} // namespace announcer
