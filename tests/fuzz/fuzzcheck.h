// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <cstdio>
#include <cstdlib>

//! Ends the run with a report when a property does not hold; libFuzzer then
//! saves the input that broke it. The arguments after the condition say
//! what was seen, streamed to qDebug.
#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            qWarning().nospace() << __FILE__ << ":" << __LINE__ << ": " #condition " failed; "     \
                                 << __VA_ARGS__;                                                   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
