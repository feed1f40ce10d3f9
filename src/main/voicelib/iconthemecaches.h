// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace announcer {

//! Tells, from the icon caches that gtk-update-icon-cache keeps in each icon
//! theme folder ("icon-theme.cache"), that an icon name is certainly absent
//! from the current icon theme, the themes it inherits and hicolor, and from
//! the folders of unthemed icons: where Qt's lookup would end empty-handed.
//!
//! Qt answers such a question by reading the index of every inherited theme
//! (hicolor's alone holds some 650 sections), which costs several
//! milliseconds the first time, before the first paint when a file type's
//! own icon name is missing from the theme (Adwaita has no "audio-x-wav").
//! This answers from the caches in microseconds.
//!
//! It only ever says "absent" when every folder Qt would search is covered
//! by a cache that is newer than the folders it describes, as Qt checks it;
//! a theme without an index, a folder without a cache, a stale or damaged
//! cache all make it say nothing, and the caller asks Qt.
class IconThemeCaches {
public:
    //! Reads the caches of QIcon::themeName(), its parents and hicolor in
    //! QIcon::themeSearchPaths(); QIcon::fallbackSearchPaths() are the
    //! unthemed icons' folders.
    IconThemeCaches();

    //! True when name is certainly in none of the themes' folders nor among
    //! the unthemed icons; false when it is there or when this cannot tell.
    [[nodiscard]] bool Lacks(const QString& name) const;

private:
    //! Adds the theme's folders and then, once, its parents'; false when a
    //! folder of it cannot be answered for.
    bool addTheme(const QString& theme, QStringList& visited);
    //! Reads dir's cache if it is there, whole and newer than dir and every
    //! folder it lists; false otherwise.
    bool addCache(const QString& dir);

    bool m_complete{false};
    std::vector<QByteArray> m_caches; //!< the caches' contents
    QStringList m_searchPaths;
    QStringList m_fallbackPaths;
};

} // namespace announcer
