// SPDX-License-Identifier: GPL-3.0-or-later
#include "MidiInput.h"

MidiInput::MidiInput(Translation translate, QObject* parent)
    : QObject(parent)
    , translate_(translate)
{
}

void MidiInput::Deliver(const std::vector<unsigned char>& message)
{
    const int meaning = translate_(message.data(), message.size());
    if (meaning < 0)
        return;
    // Widgets belong to the GUI thread: the meaning waits there for its turn in the event loop.
    QMetaObject::invokeMethod(
        this, [this, meaning] { emit Meaning(meaning); }, Qt::QueuedConnection);
}
