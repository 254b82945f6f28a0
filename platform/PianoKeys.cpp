// SPDX-License-Identifier: GPL-3.0-or-later
#include "PianoKeys.h"

#include <QKeyEvent>

#include <iterator>

namespace {

struct PianoKey {
    quint32 scanCode;   // the key's place: its xkb keycode, as X11 and Wayland report it
    char16_t latin;   // its letter under the Latin layout
    char16_t cyrillic;   // and under the Russian one
};

constexpr PianoKey Row[] = {
    {38, u'A', u'Ф'}, {25, u'W', u'Ц'}, {39, u'S', u'Ы'}, {26, u'E', u'У'}, {40, u'D', u'В'}, {41, u'F', u'А'},
    {28, u'T', u'Е'}, {42, u'G', u'П'}, {29, u'Y', u'Н'}, {43, u'H', u'Р'}, {30, u'U', u'Г'}, {44, u'J', u'О'},
};

constexpr int RowSize = int(std::size(Row));

int KeyWithScanCode(quint32 scanCode)
{
    for (int k = 0; k < RowSize; ++k)
        if (Row[k].scanCode == scanCode)
            return k;
    return -1;
}

// Qt names a letter key by the code of its capital letter, in any script.
int KeyWithLetter(char32_t letter)
{
    for (int k = 0; k < RowSize; ++k)
        if (Row[k].latin == letter || Row[k].cyrillic == letter)
            return k;
    return -1;
}

}   // namespace

int PianoKeyOf(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return -1;
    constexpr Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.modifiers() & held)
        return -1;

    if (event.nativeScanCode() != 0)
        return KeyWithScanCode(event.nativeScanCode());

    // A key event made by a program has no place on a keyboard: its letter
    // decides, under either layout.
    const int byKey = KeyWithLetter(char32_t(event.key()));
    if (byKey >= 0)
        return byKey;
    const QString text = event.text().toUpper();
    return text.size() == 1 ? KeyWithLetter(text.front().unicode()) : -1;
}

QString PianoKeyLetter(int answer)
{
    if (answer < 0 || answer >= RowSize)
        return QString();
    return QString(QChar(Row[answer].latin));
}
