// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <optional>

namespace announcer {

//! One Mandarin syllable as the Mandarin voice reads it: a toneless pinyin
//! base ("lv" for lü) and a tone from 1 to 5, 5 being the neutral tone. Only
//! the syllables of standard Mandarin (and a few interjections) exist, so a
//! syllable can never carry anything else to the engine.
class PinyinSyllable {
public:
    //! No syllable (tone 0), a place to assign one to.
    PinyinSyllable() = default;

    //! A syllable written with a tone number ("xing1", "lv4", "lü4", "lu:4")
    //! or tone marks ("xīng", "lǜ"). Letter case is ignored. Nothing for
    //! anything else, a syllable without its tone included.
    [[nodiscard]] static std::optional<PinyinSyllable> parse(QStringView text);
    //! The syllable of base (toneless, "v" for ü) and tone 1 to 5.
    [[nodiscard]] static std::optional<PinyinSyllable> make(QStringView base, int tone);
    //! The syllable of a compact code (see code()); nothing for an invalid one.
    [[nodiscard]] static std::optional<PinyinSyllable> fromCode(quint16 code);

    //! A compact number for the syllable, as the built-in lexicon stores it:
    //! the base's place in the table of bases times 8, plus the tone.
    [[nodiscard]] quint16 code() const { return m_code; }
    [[nodiscard]] QLatin1StringView base() const;
    [[nodiscard]] int tone() const { return m_code & 7; }
    [[nodiscard]] PinyinSyllable withTone(int tone) const;
    //! The base followed by the tone number: "xing1".
    [[nodiscard]] QString toString() const;

    friend bool operator==(PinyinSyllable a, PinyinSyllable b) { return a.m_code == b.m_code; }

private:
    explicit PinyinSyllable(quint16 code)
        : m_code(code) {}
    quint16 m_code = 0;
};

} // namespace announcer
