// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelImage.h"

#include <QImage>
#include <QResource>
#include <QtEndian>

// Turns a compiled-in resource into a pixmap without an image decoder: an eight-byte header gives
// width and height, then the pixels follow row by row with no padding.
QPixmap ReadPixelImage(const QString& path)
{
    const QResource resource(path);
    const QByteArray bytes = resource.uncompressedData();
    constexpr qsizetype HeaderSize = 8;
    if (bytes.size() < HeaderSize)
        return {};
    const int width = int(qFromLittleEndian<quint32>(bytes.constData()));
    const int height = int(qFromLittleEndian<quint32>(bytes.constData() + 4));
    // A size of 2^31 or more turns negative in the cast to int and is refused here. A 2 by 3
    // picture must be exactly 8 + 2 * 3 * 4 = 32 bytes.
    if (width <= 0 || height <= 0 || bytes.size() != HeaderSize + qsizetype(width) * height * 4)
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const char* pixels = bytes.constData() + HeaderSize;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, pixels += 4)
            row[x] = qFromLittleEndian<quint32>(pixels);
    }
    return QPixmap::fromImage(std::move(image));
}
