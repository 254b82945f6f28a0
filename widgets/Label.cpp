// SPDX-License-Identifier: GPL-3.0-or-later
#include "Label.h"

#include <QEvent>

Label::Label(QWidget* parent)
    : QLabel(parent)
{
}

void Label::setText(const QString& text)
{
    QLabel::setText(text);
    FitText();
}

// Measuring text loads the font, so a label that was never shown is measured
// when it is about to be: the hidden dialogs cost nothing at start-up.
void Label::FitText()
{
    if (testAttribute(Qt::WA_WState_Polished))
        adjustSize();
}

bool Label::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Polish)
        adjustSize();
    return handled;
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitText();
}
