// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stat.h"

#include "app/Application.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* owner)
    : QDialog(owner, FixedDialogFlags)
{
    setupUi(this);
}
