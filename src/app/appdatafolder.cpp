// SPDX-License-Identifier: GPL-3.0-or-later
#include "appdatafolder.h"

#include "datafolder.h"
#include "paths.h"

namespace announcer {

// Takes the program's own folder if seedFolder() gives nothing for it and it is writable, and the
// user's folder otherwise.
QString AppDataFolder::find() {
    const QString programFolder = Paths::applicationExePath();
    return DataFolder::seedFolder(programFolder).isEmpty() && DataFolder::isWritable(programFolder)
               ? programFolder
               : DataFolder::userFolder();
}

} // namespace announcer
