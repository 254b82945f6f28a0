// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboBox.h"

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::editTextChanged, this, &ComboBox::SelectTypedItem);
}

// A name typed in another case ("d", "c#/db") means that item: it is selected at
// once and shown in its own spelling, not only when the field is left.
void ComboBox::SelectTypedItem(const QString& text)
{
    const int index = findText(text, Qt::MatchFixedString);
    if (index >= 0 && itemText(index) != text)
        SetItemIndex(index);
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
