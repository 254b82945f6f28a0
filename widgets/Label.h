// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that sizes itself to its text, keeping its top-left corner: longer
// text grows it to the right.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);

    void setText(const QString& text);   // hides QLabel::setText to resize with every text

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitText();
};
