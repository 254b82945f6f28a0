// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumericEdit.h"

#include <QKeyEvent>

NumericEdit::NumericEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void NumericEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (printable && !shortcut) {
        for (const QChar c : typed) {
            if (c < u'0' || c > u'9') {
                event->ignore();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}
