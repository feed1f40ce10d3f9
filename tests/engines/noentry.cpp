// SPDX-License-Identifier: GPL-3.0-or-later
// A whole shared library under an engine module's name that exports none of
// the modules' entry points, as a module from another version may.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int announcerSomethingElse() {
    return 1;
}
