// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderEars.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QTest>

namespace {

ReaderEars* Listening = nullptr;

// The events the AT-SPI bridge sends on to a reader; it drops every other kind.
bool ReachesReader(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::ObjectCreated:
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
    case QAccessible::ObjectDestroyed:
    case QAccessible::ObjectReorder:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::Focus:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::ValueChanged:
    case QAccessible::SelectionAdd:
    case QAccessible::SelectionRemove:
    case QAccessible::Selection:
    case QAccessible::StateChanged:
        return true;
    default:
        return false;
    }
}

void Hear(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!Listening || !iface || !ReachesReader(event->type()))
        return;
    const QString name = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    const QObject* object = event->object();
    Listening->events << QStringLiteral("%1 %2: %3")
                             .arg(QString::fromLatin1(
                                      QMetaEnum::fromType<QAccessible::Event>().valueToKey(event->type())),
                                  object ? object->objectName() : QString(), name);
    // Orca speaks no change of a name or a description: Qt's bridge sends the
    // object with the change, not the text, which Orca cannot read.
    if (event->type() == QAccessible::Focus)
        Listening->heard << (description.isEmpty() ? name : name + QStringLiteral(" — ") + description);
    if (event->type() == QAccessible::TextUpdated)
        Listening->texts << static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
    if (event->type() == QAccessible::TextInserted)
        Listening->texts << static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
}

}   // namespace

ReaderEars::ReaderEars()
{
    Listening = this;
    QAccessible::installUpdateHandler(&Hear);
    // Qt passes events on only once its bridge has found the accessibility bus.
    bridgeActive = QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
}

ReaderEars::~ReaderEars()
{
    QAccessible::installUpdateHandler(nullptr);
    Listening = nullptr;
}
