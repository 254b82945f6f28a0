// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A sunken horizontal line along the top edge of its box.
class Bevel : public QWidget {
    Q_OBJECT

public:
    explicit Bevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
