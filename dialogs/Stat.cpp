// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stat.h"

#include "app/Application.h"
#include "widgets/CaptionedValue.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* owner)
    : QDialog(owner, FixedDialogFlags)
{
    setupUi(this);
    NameByCaption(*Label5, *Label1);
    NameByCaption(*Label6, *Label2);
    NameByCaption(*Label7, *Label3);
    NameByCaption(*Label8, *Label4);
}
