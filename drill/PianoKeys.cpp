// SPDX-License-Identifier: GPL-3.0-or-later
#include "PianoKeys.h"

#include "platform/KeyRepeats.h"

#include <QKeyEvent>

#include <iterator>

namespace {

// Decides which of the drill's keys, if any, a key event stands for. The three event tests first
// ask for a plain press, then have IsAt compare the event with a KeyPlace, by scan code or by
// letter. The order of PianoRow is the numbering of the answers: the index PianoKeyOf finds is the
// answer itself, and PianoKeyLetter reads the same table the other way.
struct KeyPlace {
    quint32 xkbKeycode;   // the key's place, as X11 and Wayland number keys
    char16_t latin;   // its letter under the Latin layout
    char16_t cyrillic;   // and under the Russian one
};

constexpr KeyPlace PianoRow[] = {
    {38, u'A', u'Ф'}, {25, u'W', u'Ц'}, {39, u'S', u'Ы'}, {26, u'E', u'У'}, {40, u'D', u'В'}, {41, u'F', u'А'},
    {28, u'T', u'Е'}, {42, u'G', u'П'}, {29, u'Y', u'Н'}, {43, u'H', u'Р'}, {30, u'U', u'Г'}, {44, u'J', u'О'},
};

constexpr KeyPlace ReplayKey = {27, u'R', u'К'};
constexpr KeyPlace TimeKey = {31, u'I', u'Ш'};

constexpr int RowSize = int(std::size(PianoRow));

bool IsPlainPress(const QKeyEvent& event)
{
    constexpr Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return event.type() == QEvent::KeyPress && !IsKeyRepeat(event) && !(event.modifiers() & held);
}

bool ScanCodesAreXkbKeycodes(const QString& platform)
{
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// Qt names a letter key by the code of its capital letter, in any script.
bool HasLetterOf(const QKeyEvent& event, const KeyPlace& place)
{
    const auto isLetterOf = [&place](char32_t letter) { return letter == place.latin || letter == place.cyrillic; };
    if (isLetterOf(char32_t(event.key())))
        return true;
    // The typed text is the second chance where the key code is neither letter. Raised to
    // capitals, "ф" matches u'Ф'; empty text or more than one character matches nothing.
    const QString text = event.text().toUpper();
    return text.size() == 1 && isLetterOf(text.front().unicode());
}

bool IsAt(const QKeyEvent& event, const KeyPlace& place, const QString& platform)
{
    // Where the scan code can be used it alone decides, with no falling back to the letter: on
    // xcb, code 38 is answer 0 whatever letter the layout puts there, and an A typed from another
    // place is not.
    if (event.nativeScanCode() != 0 && ScanCodesAreXkbKeycodes(platform))
        return event.nativeScanCode() == place.xkbKeycode;
    return HasLetterOf(event, place);
}

}   // namespace

int PianoKeyOf(const QKeyEvent& event, const QString& platformName)
{
    if (!IsPlainPress(event))
        return -1;
    for (int k = 0; k < RowSize; ++k)
        if (IsAt(event, PianoRow[k], platformName))
            return k;
    return -1;
}

bool IsReplayKey(const QKeyEvent& event, const QString& platformName)
{
    return IsPlainPress(event) && IsAt(event, ReplayKey, platformName);
}

bool IsTimeKey(const QKeyEvent& event, const QString& platformName)
{
    return IsPlainPress(event) && IsAt(event, TimeKey, platformName);
}

QString PianoKeyLetter(int answer)
{
    if (answer < 0 || answer >= RowSize)
        return QString();
    return QString(QChar(PianoRow[answer].latin));
}
