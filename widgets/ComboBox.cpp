// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"

#include <QKeyEvent>
#include <QStyle>

namespace {

// The style sheet draws the mark from this property.
const char* const MarkedProperty = "marked";

}   // namespace

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
    , reading_([](const QString& text) { return text; })
{
    connect(this, &QComboBox::editTextChanged, this, &ComboBox::SelectTypedItem);
}

void ComboBox::SetTypedTextReading(std::function<QString(const QString&)> reading)
{
    reading_ = std::move(reading);
}

// A name typed in another case ("d", "c#/db") means that item: it is selected at
// once and shown in its own spelling, not only when the field is left.
void ComboBox::SelectTypedItem(const QString& text)
{
    const int index = findText(reading_(text), Qt::MatchFixedString);
    if (index >= 0 && itemText(index) != text) {
        SetItemIndex(index);
        return;
    }
    if (ItemIndex() >= 0) {
        lastNamed_ = ItemIndex();
        Unmark();
    }
}

int ComboBox::ItemIndex() const
{
    return findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void ComboBox::SetItemIndex(int index)
{
    setCurrentIndex(index);
    // Typed text that names no item stays in the field when the index does not change.
    setEditText(itemText(index));
}

// Escape takes back what was typed over the last item named, and nothing else:
// a box that names an item leaves the key to its window.
void ComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isEditable() && ItemIndex() < 0
        && lastNamed_ >= 0 && lastNamed_ < count()) {
        SetItemIndex(lastNamed_);
        event->accept();
        emit Restored();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::Mark(const QString& why)
{
    setAccessibleDescription(why);
    SetMarked(true);
}

bool ComboBox::IsMarked() const
{
    return property(MarkedProperty).toBool();
}

void ComboBox::Unmark()
{
    if (!IsMarked())
        return;
    setAccessibleDescription(QString());
    SetMarked(false);
}

void ComboBox::SetMarked(bool marked)
{
    if (IsMarked() == marked)
        return;
    setProperty(MarkedProperty, marked);
    update();
}
