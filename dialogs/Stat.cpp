// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stat.h"

#include "app/Application.h"
#include "tables/SpokenNames.h"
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
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    SaySummary();
}

void TForm4::WriteFigures(const QString& clockText, const SessionFigures& figures)
{
    Label5->setText(clockText);
    Label6->setText(QString::number(qint64(figures.correct) + figures.wrong));
    Label7->setText(QString::number(figures.correct));
    Label8->setText(QString::number(figures.wrong));
    SaySummary();
}

// A reader meets the focused OK first: it carries the whole summary, the time
// in words, so that the figures are heard at once, each caption once.
void TForm4::SaySummary()
{
    const QString summary = QStringLiteral("%1 %2. %3 %4. %5 %6. %7 %8.")
                                .arg(Label1->text(), SpokenClockText(Label5->text()), Label2->text(), Label6->text(),
                                     Label3->text(), Label7->text(), Label4->text(), Label8->text());
    Button1->setAccessibleDescription(summary);
}
