// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

// Reads a PNG file with Qt's own reader. Qt, given an image file to guess the
// format of, loads and asks every image plugin installed first, which costs a
// start-up several libraries for images that are all PNG.
QPixmap ReadPng(const QString& path);
