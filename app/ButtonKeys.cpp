// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonKeys.h"

#include "platform/KeyRepeats.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Watches key presses across the whole application and turns a plain Return or Enter on a focused,
// enabled push button into a click. A press used this way is swallowed; other events go on
// untouched.
class EnterClicksFocusedButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keypad Enter arrives with KeypadModifier set, so that flag is masked out first;
        // Ctrl+Enter or a held key's repeat is left to Qt.
        if (!enter || IsKeyRepeat(*key) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

}   // namespace

void LetEnterClickButtons()
{
    static QObject* filter = nullptr;
    if (filter)
        return;
    filter = new EnterClicksFocusedButton(qApp);
    qApp->installEventFilter(filter);
}
