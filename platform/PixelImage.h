// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

// Reads an image the build wrote from a PNG file as its pixels
// (tools/pixel-image.cpp): decoding the PNG costs each start-up more than the
// pixels' copy. A missing or damaged file gives a null pixmap.
QPixmap ReadPixelImage(const QString& path);
