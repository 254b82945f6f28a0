// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_Stat.h"

#include "drill/DrillSession.h"

#include <QDialog>

// The figures of the last finished session, written in by the drill window;
// OK closes it.
class TForm4 : public QDialog, public Ui::TForm4 {
    Q_OBJECT

public:
    explicit TForm4(QWidget* owner);

    // The session's time as its clock showed it, and its counts.
    void WriteFigures(const QString& clockText, const SessionFigures& figures);

private:
    void SaySummary();
};

extern TForm4* Form4;
