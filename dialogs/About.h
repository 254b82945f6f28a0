// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_About.h"

#include <QDialog>

// Shows the build's release, team and contact address in two labels.
class TForm2 : public QDialog, public Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QWidget* owner);
};

extern TForm2* Form2;
