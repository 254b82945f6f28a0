// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// An edit that takes only digits from the keyboard. Pasted text is not filtered,
// and the text may be empty or any number of digits: whoever reads it decides.
class NumericEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit NumericEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
