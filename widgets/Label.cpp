// SPDX-License-Identifier: GPL-3.0-or-later
#include "Label.h"

#include <QEvent>

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    WatchParent();
}

// Measuring text loads the font, so a label that was never shown is measured
// when it is about to be: the hidden dialogs cost nothing at start-up.
void Label::FitText()
{
    if (testAttribute(Qt::WA_WState_Polished) && size() != sizeHint())
        adjustSize();
}

// A new text asks the parent to lay out its children again (a layout request
// posted to it, or, while it is hidden, nothing until it shows).
void Label::WatchParent()
{
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

bool Label::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::LayoutRequest)
        FitText();
    return QLabel::eventFilter(watched, event);
}

bool Label::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    switch (event->type()) {
    case QEvent::Polish:
        adjustSize();
        break;
    case QEvent::Show:
        FitText();
        break;
    case QEvent::ParentAboutToChange:
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        break;
    case QEvent::ParentChange:
        WatchParent();
        break;
    default:
        break;
    }
    return handled;
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitText();
}
