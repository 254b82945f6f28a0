// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that sizes itself to its text, keeping its top-left corner: longer
// text grows it to the right. It fits whenever Qt settles the geometry of its
// window, however its text was set: QLabel::setText is not virtual, so the
// label listens for what every text change brings about instead.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitText();
    void WatchParent();
};
