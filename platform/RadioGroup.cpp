#include "RadioGroup.h"

#include <QEvent>
#include <QRadioButton>

namespace {

constexpr char Adopted[] = "radioGroupItem";

} // namespace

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
    for (auto* item : findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (item->property(Adopted).toBool())
            continue;
        item->setProperty(Adopted, true);
        connect(item, &QRadioButton::toggled, self, &RadioGroup::OnItemToggled);
    }
}

void RadioGroup::OnItemToggled(bool checked)
{
    if (checked && !settingByCode_)
        emit ItemClick();
}
