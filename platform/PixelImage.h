// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

// Reads a picture the build wrote from a PNG file as its pixels
// (tools/pixel-image.cpp): a copy, where decoding the PNG file would cost every
// start-up more, and Qt's image reader would first read what every image
// plugin installed is for. A missing or damaged file gives a null pixmap.
QPixmap ReadPixelImage(const QString& path);
