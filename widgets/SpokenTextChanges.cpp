// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpokenTextChanges.h"

#include <QAccessible>
#include <QAccessibleTextUpdateEvent>
#include <QHash>
#include <QLineEdit>
#include <QObject>

namespace {

QHash<QObject*, std::function<QString(const QString&)>>& SpokenFields()
{
    static QHash<QObject*, std::function<QString(const QString&)>> fields;
    return fields;
}

// Where events went before: a handler of another part, or Qt's own bridge.
QAccessible::UpdateHandler previousHandler = nullptr;

void TellReader(QAccessibleEvent* event);

// A letter typed is echoed as typed; a text that fills the field at once
// (an item chosen, a paste into an empty field) is the field's new value.
bool FillsTheField(const QAccessibleEvent& event)
{
    if (event.type() == QAccessible::TextUpdated)
        return true;
    if (event.type() != QAccessible::TextInserted)
        return false;
    const QString inserted = static_cast<const QAccessibleTextInsertEvent&>(event).textInserted();
    const auto* field = qobject_cast<const QLineEdit*>(event.object());
    return inserted.size() > 1 && field && field->text() == inserted;
}

// Every accessibility event of the program passes here on its way to the
// reader; only a registered field's new value is told otherwise.
void SpeakReplacedText(QAccessibleEvent* event)
{
    const auto field = SpokenFields().constFind(event->object());
    if (field == SpokenFields().constEnd() || !FillsTheField(*event)) {
        TellReader(event);
        return;
    }
    if (event->type() == QAccessible::TextInserted) {
        auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent spoken(event->object(), insert->changePosition(), (*field)(insert->textInserted()));
        TellReader(&spoken);
        return;
    }
    auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
    QAccessibleTextUpdateEvent spoken(event->object(), update->changePosition(), update->textRemoved(),
                                      (*field)(update->textInserted()));
    TellReader(&spoken);
}

// Qt hands an event to its bridge only while no handler is installed.
void TellReader(QAccessibleEvent* event)
{
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

}   // namespace

void SpeakReplacedTextAs(QLineEdit& field, std::function<QString(const QString&)> spoken)
{
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(&SpeakReplacedText);
    if (current != &SpeakReplacedText)
        previousHandler = current;
    SpokenFields().insert(&field, std::move(spoken));
    QObject::connect(&field, &QObject::destroyed,
                     [object = static_cast<QObject*>(&field)] { SpokenFields().remove(object); });
}
