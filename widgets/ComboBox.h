// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A combo box with an edit field. Its selected item is the one whose text the
// field holds exactly; text that names no item leaves nothing selected (-1).
// Text that names an item in another case becomes that item as it is typed.
class ComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);   // selects the item and shows its text

private:
    void SelectTypedItem(const QString& text);
};
