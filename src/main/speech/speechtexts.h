// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace announcer {

//! The texts the speech tab hands to the voice and shows to the user.
namespace SpeechTexts {

//! The language tags that lead every spoken text (19 characters, no end tag).
inline const QString ChineseTag = QStringLiteral("<LANG LANGID=\"804\">");
inline const QString EnglishTag = QStringLiteral("<LANG LANGID=\"409\">");

//! The save dialog's filter: one entry.
inline const QString WaveFilter = QStringLiteral("Wave files(*.wav)|*.wav");

//! The progress box of a save: its title, and its text with the characters
//! rendered (%1) of the total (%2).
[[nodiscard]] QString progressTitle();
[[nodiscard]] QString progressLabel();

//! The memo's plain text with every line break as the pair CR LF.
[[nodiscard]] QString memoText(const QString& plainText);

//! The tag for the language group's selected item: 0 Chinese, else English.
[[nodiscard]] const QString& languageTag(int itemIndex);

//! What a preview speaks: the selected language's tag and the text unchanged.
[[nodiscard]] QString previewText(const QString& memoText, int itemIndex);

//! What a save speaks: the Chinese tag and the text with every "." as "。".
[[nodiscard]] QString saveText(const QString& memoText);

struct Estimate {
    qsizetype seconds{0};
    qsizetype minutes{0};
    bool operator==(const Estimate&) const = default;
};

//! The conversion time announced for a text of `length` UTF-16 code units.
[[nodiscard]] Estimate conversionEstimate(qsizetype length);

//! The box shown before a save: the estimate for the memo text.
[[nodiscard]] QString estimateMessage(const QString& memoText);

//! The box shown after a save into fileName + ".wav".
[[nodiscard]] QString successMessage(const QString& fileName);

//! Where saved speech goes by default, with its trailing separator.
[[nodiscard]] QString outputFolder(const QString& exePath);
//! The save dialog's initial folder: OutputFolder without the separator.
[[nodiscard]] QString dialogFolder(const QString& exePath);

//! The file written for the name chosen in the dialog: the name itself when
//! it ends in ".wav" (any letter case), else name + ".wav".
[[nodiscard]] QString waveFileName(const QString& chosenName);

//! True when the program folder occurs in the chosen name (exact letter case):
//! the voice list is rebuilt so that it can show the new file.
[[nodiscard]] bool savedInProgramFolder(const QString& chosenName, const QString& exePath);

} // namespace SpeechTexts

} // namespace announcer
