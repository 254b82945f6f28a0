// SPDX-License-Identifier: GPL-3.0-or-later
#include "About.h"

#include "app/Application.h"

#include "BuildInfo.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* owner)
    : QDialog(owner, FixedDialogFlags)
{
    setupUi(this);
    // The release and the contact address are settings of the build.
    Label1->setText(QStringLiteral(LADOVIK_RELEASE) + QStringLiteral(", ") + QStringLiteral(LADOVIK_TEAM));
    Label2->setText(QStringLiteral(LADOVIK_CONTACT));
}
