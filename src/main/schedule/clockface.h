// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

namespace announcer {

//! The picture of a schedule row: a small clock face of our own drawing.
namespace ClockFace {

//! The clock face on a transparent square of size by size pixels: a light
//! dial with a dark rim and ticks, dark hour and minute hands, a red second hand.
[[nodiscard]] QPixmap draw(int size = 20);

//! The schedule list's image list `il2`: image 0 is the 20 by 20 clock face.
[[nodiscard]] QList<QIcon> imageList();

} // namespace ClockFace

} // namespace announcer
