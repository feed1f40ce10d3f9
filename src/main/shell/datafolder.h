// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! The folder whose "lumo.ini", "timer.ini" and "tool" the program uses: the
//! folder that plays ExePath's role.
//!
//! An installed program (in /usr/bin, its seed data in /usr/share/announcer)
//! keeps its data in one folder of the user's own, root's included, seeded on
//! first use with a copy of the installed catalogue, schedule, "tool" folder
//! and the clips the catalogue names: nothing the program writes lands in the
//! system's folders. A copied or built program folder that can be written is
//! that folder, as it always was; one that cannot is seeded into the user's
//! folder in the same way. From then on that copy is the user's, and the
//! installed files are not looked at again.
namespace DataFolder {

//! The user's folder for the program's data: "announcer" in the user's data
//! home ($XDG_DATA_HOME, ~/.local/share by default), with a trailing separator.
[[nodiscard]] QString userFolder();

//! True when the program can create and replace files in folder: the folder
//! is not marked read-only (a folder without write permission bits refuses
//! the schedule's writes even for root), and a temporary file can be made
//! in it and removed again.
[[nodiscard]] bool isWritable(const QString& folder);

//! The installed seed data of a program in programFolder: "share/announcer"
//! beside the program's "bin" folder when it holds a catalogue, with the
//! trailing separator; empty for a program that is not installed.
[[nodiscard]] QString seedFolder(const QString& programFolder);

//! Copies the data of programFolder into a new folder at userFolder, which
//! must not exist yet: "lumo.ini", "timer.ini", "tool" and every file or
//! folder the catalogue names relative to the program folder (".\voice\"),
//! keeping their places. Schedule entries that play a file inside the program
//! folder are pointed at the same file inside userFolder. The copy is made
//! beside userFolder and renamed into place when complete, so an interrupted
//! seed leaves nothing half-made; what a seed killed midway left beside it is
//! removed first. True when userFolder exists afterwards (made
//! here or, at the same moment, by another copy of the program).
bool seed(const QString& programFolder, const QString& userFolder);

//! The folder that plays ExePath's role for a program in programFolder, with
//! the trailing separator. An installed program: userFolder, seeded from its
//! seed folder first when it does not exist. Otherwise programFolder when it
//! can be written, else userFolder, seeded from programFolder. When userFolder
//! can be neither found nor made, the folder it would have been seeded from
//! all the same: the program then shows its catalogue and schedule and
//! refuses to write them.
[[nodiscard]] QString choose(const QString& programFolder, const QString& userFolder);

} // namespace DataFolder

} // namespace announcer
