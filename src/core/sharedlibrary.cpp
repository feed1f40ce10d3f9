// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharedlibrary.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace announcer {

// Opens a library through dlopen and looks up its functions with dlsym, keeping the first failure
// in m_error, from which isLoaded draws its answer.
SharedLibrary::SharedLibrary(const char* soname)
    : m_name{QString::fromLatin1(soname)}
    , m_handle{::dlopen(soname, RTLD_NOW | RTLD_LOCAL)} {
    if (!m_handle)
        m_error = QCoreApplication::translate("announcer::SharedLibrary", "无法打开程序库 %1（%2）")
                      .arg(m_name, QString::fromLocal8Bit(::dlerror()));
}

void* SharedLibrary::address(const char* symbol) {
    if (!m_handle)
        return nullptr;
    void* found = ::dlsym(m_handle, symbol);
    // Later missing symbols leave the text alone, so it names the first one.
    if (!found && m_error.isEmpty())
        m_error = QCoreApplication::translate("announcer::SharedLibrary", "程序库 %1 缺少函数 %2")
                      .arg(m_name, QLatin1String(symbol));
    return found;
}

} // namespace announcer
