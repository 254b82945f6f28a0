// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioGroup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr char Adopted[] = "radioGroupItem";

int StepOfArrowKey(const QKeyEvent& event)
{
    if (event.modifiers() & ~Qt::KeypadModifier)
        return 0;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return +1;
    default:
        return 0;
    }
}

}   // namespace

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent)
{
}

QList<QRadioButton*> RadioGroup::Items() const
{
    AdoptItems();
    return findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

int RadioGroup::ItemIndex() const
{
    const auto items = Items();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

void RadioGroup::SetItemIndex(int index)
{
    if (index == ItemIndex())
        return;
    const auto items = Items();
    settingByCode_ = true;
    if (index >= 0 && index < items.size()) {
        items[index]->setChecked(true);
    } else {
        // Qt keeps one radio button of a group checked; clearing needs exclusivity off.
        for (auto* item : items) {
            item->setAutoExclusive(false);
            item->setChecked(false);
            item->setAutoExclusive(true);
        }
    }
    settingByCode_ = false;
    emit ItemClick();
}

bool RadioGroup::event(QEvent* event)
{
    // The design has set the initial selection by the time the group or one of its
    // items is polished, so listening from then on never reports the design loading.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ChildPolished)
        AdoptItems();
    return QGroupBox::event(event);
}

void RadioGroup::AdoptItems() const
{
    auto* self = const_cast<RadioGroup*>(this);
    bool adopted = false;
    for (auto* item : findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (item->property(Adopted).toBool())
            continue;
        item->setProperty(Adopted, true);
        item->installEventFilter(self);
        connect(item, &QRadioButton::toggled, self, &RadioGroup::OnItemToggled);
        adopted = true;
    }
    if (adopted)
        self->MoveTabStop();
}

void RadioGroup::OnItemToggled(bool checked)
{
    MoveTabStop();
    if (checked && !settingByCode_)
        emit ItemClick();
}

// Tab enters the group at its selected item (the first one while none is), and
// leaves it from there: the other items take the focus only by click or arrow.
void RadioGroup::MoveTabStop()
{
    const auto items = Items();
    const int stop = std::max(ItemIndex(), 0);
    for (int i = 0; i < items.size(); ++i)
        items[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = StepOfArrowKey(*key);
        auto* item = qobject_cast<QRadioButton*>(watched);
        if (step != 0 && item && Items().contains(item)) {
            SelectNeighbour(*item, step);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// An arrow key moves to the next enabled item, round the ends, and selects it,
// as the user's click on it would.
void RadioGroup::SelectNeighbour(QRadioButton& from, int step)
{
    const auto items = Items();
    const int count = int(items.size());
    const int start = int(items.indexOf(&from));
    for (int distance = 1; distance < count; ++distance) {
        QRadioButton* next = items[((start + step * distance) % count + count) % count];
        if (next->isEnabled()) {
            next->setFocus(Qt::OtherFocusReason);
            next->setChecked(true);
            return;
        }
    }
}
