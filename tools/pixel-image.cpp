// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a PNG file's pixels as ReadPixelImage (platform/PixelImage.h) reads
// them: the width and the height as 32-bit little-endian numbers, then the rows
// of premultiplied ARGB, each pixel a 32-bit little-endian number.
// Usage: ladovik_pixel_image IN.png OUT

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: ladovik_pixel_image IN.png OUT\n", stderr);
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]), "png");
    if (image.isNull()) {
        std::fprintf(stderr, "pixel-image: cannot read %s\n", argv[1]);
        return 1;
    }
    // The format a pixmap keeps an image with alpha in, so that reading it
    // back converts nothing.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes;
    for (const int side : {image.width(), image.height()}) {
        char number[4];
        qToLittleEndian<quint32>(quint32(side), number);
        bytes.append(number, 4);
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            char pixel[4];
            qToLittleEndian<quint32>(row[x], pixel);
            bytes.append(pixel, 4);
        }
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "pixel-image: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
