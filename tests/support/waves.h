// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace announcer {

//! What a wave file holds, read with libsndfile (a test using it links sndfile).
struct WaveInfo {
    bool valid{false};
    int rate{0};
    int channels{0};
    int format{0}; //!< libsndfile's SF_FORMAT_* bits
    double seconds{0};
    int peak{0}; //!< largest |sample| as 16-bit
};

//! The wave file at path; `valid` false when it cannot be read as one.
inline WaveInfo ReadWave(const QString& path) {
    WaveInfo w;
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return w;
    w.valid = true;
    w.rate = info.samplerate;
    w.channels = info.channels;
    w.format = info.format;
    w.seconds = info.samplerate ? double(info.frames) / info.samplerate : 0;
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_read_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
    for (short s : samples)
        w.peak = std::max(w.peak, std::abs(int(s)));
    return w;
}

} // namespace announcer
