// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The microphone's level as a bar, from -80 dB to 0 dB of full scale, with the
// noise gate marked: what lies under the mark is not taken for singing.
class LevelMeter : public QWidget {
    Q_OBJECT

public:
    static constexpr double FloorDb = -80;

    explicit LevelMeter(QWidget* parent = nullptr);

    void SetLevel(double levelDb);
    void SetGate(double gateDb);
    double Level() const { return levelDb_; }

    QSize sizeHint() const override { return {80, 10}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int XOf(double db) const;

    double levelDb_ = FloorDb;
    double gateDb_ = FloorDb;
};
