// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

#include <functional>

// A combo box with an edit field. Its selected item is the one whose text the
// field holds exactly; text that names no item leaves nothing selected (-1).
// Text that names an item in another case becomes that item as it is typed.
// Escape puts back the last item the field named. The box can be marked as
// naming nothing usable, for the eye and for a screen reader; the mark goes as
// soon as the field names an item again.
class ComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);   // selects the item and shows its text

    // How typed text is read before it is looked up among the items, beyond
    // case: for instance letters of another script that look like the items'.
    void SetTypedTextReading(std::function<QString(const QString&)> reading);

    // Marks the box, `why` being what a screen reader says of it.
    void Mark(const QString& why);
    bool IsMarked() const;

signals:
    // Escape put the last item named back in the field.
    void Restored();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SelectTypedItem(const QString& text);
    void Unmark();
    void SetMarked(bool marked);

    std::function<QString(const QString&)> reading_;
    int lastNamed_ = -1;
};
