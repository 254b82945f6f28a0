// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_ProgressWindow.h"

#include "progress/JournalFigures.h"

#include <QDialog>
#include <QPluginLoader>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class DayChart;
class Journal;

// "Дневник занятий": the learner's progress from the journal, for a chosen
// period and kind of question, and what to practise next. It does not hold up
// the drill, and follows each answer while it is open.
class ProgressWindow : public QDialog, public Ui::ProgressWindow {
    Q_OBJECT

public:
    // `remembers` tells whether the learner keeps the settings, and with them
    // the window's place.
    ProgressWindow(
        Journal& journal, QString chartModulePath, std::function<bool()> remembers = [] { return false; },
        QWidget* owner = nullptr);
    ~ProgressWindow() override;

    // Shows the window, or brings it forward where it is open.
    void Open();

    // Reads what is new in the journal and shows the figures chosen.
    void Refresh();

signals:
    // "Упражнять эти ступени": ask only these degrees, and bring the missed questions back.
    void PracticeRequested(const DegreeSet& degrees);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    AnswerFilter Filter() const;
    void ShowDegrees();
    void ShowConfusions();
    void ShowAdvice();
    QString WhyReadOnly() const;
    void ShowWhetherWritten();
    void ExportButtonClick();
    void ClearButtonClick();
    void PracticeButtonClick();
    void LoadChart();
    void Place();
    std::optional<QRect> RememberedPlace() const;
    void RememberPlace();

    Journal& journal_;
    const std::function<bool()> remembers_;
    bool placed_ = false;
    const QString chartModulePath_;
    QPluginLoader chartModule_;
    std::unique_ptr<DayChart> chart_;
    JournalAnswers answers_;
    JournalFigures figures_;
    Advice advice_;
    QTimer refreshLater_;
};

// Where the chart module lies: beside the executable.
QString DefaultChartModulePath();
