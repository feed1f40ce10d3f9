// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! A C library opened by its name the first time a feature needs it, so a
//! start that never uses the feature loads neither it nor the libraries it
//! links. The library stays loaded while the program runs (its functions may
//! be called until exit), so nothing is closed.
//! Call order: resolve each function, then check isLoaded.
class SharedLibrary {
public:
    //! Opens soname ("libarchive.so.13") through the dynamic loader.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    //! Points function at the library's symbol; leaves it null and records
    //! the error when the library or the symbol is missing.
    template <typename Function> void resolve(Function*& function, const char* symbol) {
        function = reinterpret_cast<Function*>(address(symbol));
    }

    //! Whether the library and every function resolved so far are there.
    [[nodiscard]] bool isLoaded() const { return m_error.isEmpty(); }
    //! Why not, in words that name the library (empty when loaded).
    [[nodiscard]] const QString& error() const { return m_error; }

    //! A feature's table of a library's functions, filled the first time it
    //! is asked for: Table names the library (a static Library) and has
    //! `void resolve(SharedLibrary&)` and a QString error, which says why a
    //! function is missing (empty when every one is there).
    template <typename Table> [[nodiscard]] static const Table& functions() {
        static const Table table = [] {
            SharedLibrary library(Table::Library);
            Table t;
            t.resolve(library);
            t.error = library.error();
            return t;
        }();
        return table;
    }

private:
    void* address(const char* symbol);

    QString m_name;
    void* m_handle{nullptr};
    QString m_error;
};

} // namespace announcer
