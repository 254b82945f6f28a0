/*
 * Keeps a label sized to its content, resizing once QLabel has taken in a new text, font or style.
 */
#include "Label.h"

#include <QEvent>

Label::Label(QWidget* parent)
    : QLabel(parent)
{
}

void Label::setText(const QString& text)
{
    QLabel::setText(text);
    adjustSize();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        adjustSize();
}
