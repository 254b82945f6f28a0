// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeNumber.h"

#include "app/Exception.h"

#include <limits>

namespace {

// Reads an optional sign, then adds up the digits in 64 bits, and leaves through Reject at the
// first thing that does not fit.
constexpr int LongestQuotedText = 40;

[[noreturn]] void Reject(const QString& text)
{
    // A pasted page of text would make an error box wider than the screen.
    const QString quoted = text.size() > LongestQuotedText ? text.left(LongestQuotedText) + u'…' : text;
    throw EConvertError(QStringLiteral("«%1» — не целое число").arg(quoted));
}

}   // namespace

int StrToInt(const QString& text)
{
    int position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
        negative = text[position] == u'-';
        ++position;
    }
    // Empty text and a lone sign both end here, having no digits.
    if (position == text.size())
        Reject(text);

    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    qint64 value = 0;
    for (; position < text.size(); ++position) {
        const char16_t c = text[position].unicode();
        if (c < u'0' || c > u'9')
            Reject(text);
        value = value * 10 + (c - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > limit)
            Reject(text);
    }
    return int(negative ? -value : value);
}
