// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Strict conversion of text to a signed 32-bit whole number: an optional sign and
// ASCII digits, nothing else (no blanks, no other digits). Throws EConvertError.
int StrToInt(const QString& text);
