#include "ComboBox.h"

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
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
