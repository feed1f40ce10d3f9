// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFunctionPointer>
#include <QLibrary>
#include <QString>
#include <QStringList>

namespace announcer {

//! One engine module: a shared library of ours, loaded at run time, that
//! makes an engine (the media engine over libmpv, the speech engine over
//! espeak-ng). Loading it brings in the engine's C libraries, so the program
//! itself links none of them and starts without them.
//!
//! Call order: Load() once (on any thread; it may take a while), then
//! Symbol(). The library stays loaded for the rest of the process.
class EngineModule {
public:
    //! fileName: the module's file name ("announcer-mpv.so").
    explicit EngineModule(QString fileName);

    //! The folders searched, in order: the program's own folder, then the
    //! install's module folder (lib/announcer beside the program's bin).
    [[nodiscard]] static QStringList searchPath();

    //! Finds the module in SearchPath() (or at the folders given) and loads
    //! it. A file there that is not a whole shared library of this machine
    //! (ModuleFileCheck) counts as missing: the search goes on, and is never
    //! handed to the dynamic loader. Functions are bound on their first
    //! call: binding all of them now would read the symbol tables of
    //! hundreds of libraries into memory for calls that are never made.
    //! False, with Error() saying why, when it is not there or cannot be
    //! loaded.
    bool load(const QStringList& folders = searchPath());
    //! The exported function name, or nullptr (Error() says why).
    //! Valid only after Load() succeeded.
    QFunctionPointer symbol(const char* name);
    //! Load() and then the entry point name as a Factory, or nullptr (Error()
    //! says why).
    template <class Factory>
    Factory loadEntry(const char* name, const QStringList& folders = searchPath()) {
        return load(folders) ? reinterpret_cast<Factory>(symbol(name)) : nullptr;
    }

    //! Why the last Load() or Symbol() failed, in the window's language: the
    //! file it concerns and what is wrong with it, with what to do.
    [[nodiscard]] const QString& error() const noexcept { return m_error; }

private:
    QString m_fileName;
    QLibrary m_library;
    QString m_error;
};

} // namespace announcer
