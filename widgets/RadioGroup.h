// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QList>

class QRadioButton;

// A group box whose radio buttons are its items, in the order of the design.
// ItemClick fires on every change of the selected item, by the user or by code;
// never when the index is set to the one it has, never while the design loads.
// From the keyboard, Tab lands on the selected item and the arrow keys select.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit RadioGroup(QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QList<QRadioButton*> Items() const;

signals:
    void ItemClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AdoptItems() const;
    void OnItemToggled(bool checked);
    void MoveTabStop();
    void SelectNeighbour(QRadioButton& from, int step);

    bool settingByCode_ = false;
};
