// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_Stat.h"

#include <QDialog>

// The figures of the last finished session, written in by the drill window.
class TForm4 : public QDialog, public Ui::TForm4 {
    Q_OBJECT

public:
    explicit TForm4(QWidget* owner);
};

extern TForm4* Form4;
