// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// An edit that takes only digits from the keyboard. Pasted text is not filtered,
// and the text may be empty or any number of digits: whoever reads it decides.
// A screen reader meets it as a spin box, whose value is the number shown and
// whose range is the one its arrows step within.
class NumericEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit NumericEdit(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int minimum_ = 0;
    int maximum_ = 0;
};
