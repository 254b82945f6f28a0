// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_ProgressWindow.h"

#include "progress/JournalFigures.h"

#include <QDialog>
#include <QPluginLoader>

#include <memory>

class DayChart;
class Journal;

// "Дневник занятий": the learner's progress from the journal, for a chosen
// period and kind of question. It does not hold up the drill, and follows each
// answer while it is open.
class ProgressWindow : public QDialog, public Ui::ProgressWindow {
    Q_OBJECT

public:
    ProgressWindow(Journal& journal, QString chartModulePath, QWidget* owner = nullptr);
    ~ProgressWindow() override;

    // Shows the window, or brings it forward where it is open.
    void Open();

    // Reads what is new in the journal and shows the figures chosen.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AnswerFilter Filter() const;
    void ShowDegrees();
    void ShowConfusions();
    void ShowWhetherWritten();
    void ExportButtonClick();
    void ClearButtonClick();
    void LoadChart();
    void PlaceBesideOwner();

    Journal& journal_;
    bool placed_ = false;
    const QString chartModulePath_;
    QPluginLoader chartModule_;
    std::unique_ptr<DayChart> chart_;
    JournalAnswers answers_;
    JournalFigures figures_;
    bool refreshPending_ = false;
};

// Where the chart module lies: beside the executable.
QString DefaultChartModulePath();

// Opens the progress window over the drill window, made the first time.
void OpenProgressWindow(Journal& journal, QWidget* owner);
