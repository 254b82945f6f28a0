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

void TForm4::WriteFigures(const QString& clockText, const SessionFigures& figures)
{
    Label5->setText(clockText);
    Label6->setText(QString::number(qint64(figures.correct) + figures.wrong));
    Label7->setText(QString::number(figures.correct));
    Label8->setText(QString::number(figures.wrong));
}
