// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngImage.h"

#include <QImageReader>

// Decodes a PNG file into a pixmap; a failed read gives a null one.
QPixmap ReadPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
