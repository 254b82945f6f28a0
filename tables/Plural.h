// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// "1 ответ", "3 ответа", "5 ответов", "21 ответ", "12 ответов": the Russian
// form of a noun that follows a count.
inline QString Counted(long long count, const QString& one, const QString& few, const QString& many)
{
    const long long tens = count % 100;
    const long long units = count % 10;
    const QString& form = (tens >= 11 && tens <= 14) ? many
        : units == 1                                 ? one
        : (units >= 2 && units <= 4)                 ? few
                                                     : many;
    return QString::number(count) + u' ' + form;
}
