// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechtexts.h"

#include <QCoreApplication>

namespace announcer {

namespace SpeechTexts {

QString memoText(const QString& plainText) {
    QString text = plainText;
    // Pairs are reduced first; otherwise the next step would turn one line break into two. Thus
    // "a\r\nb\rc" becomes "a\nb\nc" and then has "\r\n" at both breaks.
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    text.replace(u"\n"_qs, u"\r\n"_qs);
    return text;
}

const QString& languageTag(int itemIndex) {
    // Every index other than 0, including -1 for no choice, gives the English tag.
    return itemIndex == 0 ? ChineseTag : EnglishTag;
}

QString previewText(const QString& memoText, int itemIndex) {
    return languageTag(itemIndex) + memoText;
}

QString saveText(const QString& memoText) {
    QString text = memoText;
    text.replace(u'.', QChar(0x3002));
    // The tag is added after the replacement, so its own characters stay untouched.
    return ChineseTag + text;
}

Estimate conversionEstimate(qsizetype length) {
    // Whole-number division throughout: 2000 characters give 6 seconds and 0 minutes, 20000 give
    // 60 seconds and 1 minute, and fewer than 334 give 0 seconds.
    const qsizetype seconds = ((length / 2) * 6) / 1000;
    return {seconds, seconds / 60};
}

QString estimateMessage(const QString& memoText) {
    const Estimate e = conversionEstimate(memoText.size());
    return QCoreApplication::translate("announcer::SpeechTexts",
                                       "转换可能要花%1秒（≈%2分）钟,转换时请耐心等待！")
        .arg(QString::number(e.seconds), QString::number(e.minutes));
}

QString progressTitle() {
    return QCoreApplication::translate("announcer::SpeechTexts", "正在转换");
}

QString progressLabel() {
    // The two placeholders stay in the returned text for the caller to fill.
    return QCoreApplication::translate("announcer::SpeechTexts",
                                       "正在把文本转换为声音文件，已转换 %1 / %2 字。");
}

QString successMessage(const QString& fileName) {
    return QCoreApplication::translate("announcer::SpeechTexts",
                                       "文本已成功转换为声音文件,并存放在%1")
        .arg(waveFileName(fileName));
}

QString outputFolder(const QString& exePath) {
    return dialogFolder(exePath) + u'/';
}

QString dialogFolder(const QString& exePath) {
    // exePath must end with a slash, as the subfolder is appended directly.
    return exePath + u"tool/自定义"_qs;
}

QString waveFileName(const QString& chosenName) {
    // Choosing an existing wave file in the dialog means that file, not a
    // new "name.wav.wav" beside it.
    if (chosenName.endsWith(u".wav"_qs, Qt::CaseInsensitive))
        return chosenName;
    // Any other ending is kept, so "a.mp3" becomes "a.mp3.wav".
    return chosenName + u".wav"_qs;
}

bool savedInProgramFolder(const QString& chosenName, const QString& exePath) {
    return chosenName.contains(exePath, Qt::CaseSensitive);
}

} // namespace SpeechTexts

} // namespace announcer
