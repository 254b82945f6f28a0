// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressWindow.h"

#include "app/Application.h"
#include "memory/Journal.h"
#include "platform/Desktop.h"
#include "platform/Modules.h"
#include "platform/PlaceBeside.h"
#include "progress/CsvExport.h"
#include "progress/DayChart.h"
#include "tables/NameTables.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

namespace {

// From red at none right to green at all right, light enough to read on.
QColor ColourOfPercent(int percent)
{
    return QColor::fromHsv(120 * percent / 100, 90, 250);
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The twelve degrees one above the other with nothing to scroll.
void FitTwelveRows(QTableWidget& table)
{
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setMinimumHeight(table.horizontalHeader()->sizeHint().height()
                           + PitchClassCount * table.verticalHeader()->defaultSectionSize() + 2 * table.frameWidth());
}

QString Seconds(long long ms)
{
    return QString::number(ms / 1000.0, 'f', 1);
}

// The user's documents folder, or the home folder where it does not exist: a
// folder the file dialog cannot open would leave it in the program's own, where
// a user may not write.
QString ExportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}   // namespace

ProgressWindow::ProgressWindow(Journal& journal, QString chartModulePath, QWidget* owner)
    : QDialog(owner, Qt::Window)
    , journal_(journal)
    , chartModulePath_(std::move(chartModulePath))
    , answers_(Journal::FilePath())
{
    setupUi(this);
    PeriodBox->setCurrentIndex(int(Period::Week));
    DegreeTable->setRowCount(PitchClassCount);
    DegreeTable->setColumnCount(4);
    DegreeTable->setHorizontalHeaderLabels({QStringLiteral("Ответов"), QStringLiteral("Верно, %"),
                                            QStringLiteral("Медиана, с"), QStringLiteral("Ошибок")});
    DegreeTable->setVerticalHeaderLabels(DegreeNames);
    ConfusionTable->setRowCount(PitchClassCount);
    ConfusionTable->setColumnCount(PitchClassCount);
    ConfusionTable->setHorizontalHeaderLabels(DegreeNames);
    ConfusionTable->setVerticalHeaderLabels(DegreeNames);
    for (QTableWidget* table : {DegreeTable, ConfusionTable})
        FitTwelveRows(*table);

    for (QComboBox* box : {PeriodBox, DrillBox, AskedBox})
        BindHandler(box, &QComboBox::currentIndexChanged, this, &ProgressWindow::Refresh);
    BindHandler(ExportButton, &QPushButton::clicked, this, &ProgressWindow::ExportButtonClick);
    BindHandler(ClearButton, &QPushButton::clicked, this, &ProgressWindow::ClearButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // A burst of answers is read once, when the burst is over.
    connect(&journal_, &Journal::Written, this, [this] {
        if (!isVisible() || refreshPending_)
            return;
        refreshPending_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshPending_ = false;
            Refresh();
        });
    });
}

ProgressWindow::~ProgressWindow() = default;

// The first time beside the drill window, wholly on the screen; later where
// the learner left it.
void ProgressWindow::Open()
{
    if (!placed_)
        PlaceBesideOwner();
    placed_ = true;
    show();
    raise();
    activateWindow();
}

// Before its first showing the window has no frame of its own: the window
// manager gives it the owner's decorations, so its frame is estimated from those.
void ProgressWindow::PlaceBesideOwner()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->screen())
        return;
    const QRect ownerFrame = owner->frameGeometry();
    const QSize decorations = ownerFrame.size() - owner->size();
    const QRect frame = PlaceBeside(ownerFrame, size() + decorations, owner->screen()->availableGeometry());
    resize(frame.size() - decorations);
    move(frame.topLeft());   // a window's position is its frame's
}

void ProgressWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    LoadChart();
    Refresh();
}

// Qt Charts costs start-up time, so it comes with the first showing.
void ProgressWindow::LoadChart()
{
    if (chart_ || chartModule_.isLoaded())
        return;
    chartModule_.setFileName(chartModulePath_);
    if (auto* module = ModuleInterface<DayChartModule>(chartModule_)) {
        chart_ = module->Create(ChartArea);
        ChartArea->layout()->addWidget(chart_->Widget());
    } else {
        auto* missing = new QLabel(QStringLiteral("График по дням недоступен: нет модуля графиков."), ChartArea);
        missing->setAlignment(Qt::AlignCenter);
        ChartArea->layout()->addWidget(missing);
    }
}

AnswerFilter ProgressWindow::Filter() const
{
    AnswerFilter filter;
    if (DrillBox->currentIndex() > 0)
        filter.mode = DrillBox->currentIndex() == 1 ? DrillMode::Degree : DrillMode::Note;
    if (AskedBox->currentIndex() > 0)
        filter.byEar = AskedBox->currentIndex() == 2;
    return filter;
}

void ProgressWindow::Refresh()
{
    answers_.Update();
    figures_ = answers_.Figures(Period(PeriodBox->currentIndex()), Filter(), QDateTime::currentMSecsSinceEpoch());
    ShowDegrees();
    ShowConfusions();
    if (chart_)
        chart_->Show(figures_.days);
    ShowWhetherWritten();
}

// A journal of a newer program is shown, but this one neither adds to it nor
// clears it: the window says so where the learner looks for the answers.
void ProgressWindow::ShowWhetherWritten()
{
    const QString why = figures_.newerVersion
        ? QStringLiteral("Дневник записан более новой версией программы: эта версия только показывает его, "
                         "новые ответы в него не записываются.")
        : QString();
    ReadOnlyLabel->setText(why);
    ReadOnlyLabel->setVisible(!why.isEmpty());
    ClearButton->setEnabled(!figures_.newerVersion);
    ClearButton->setToolTip(figures_.newerVersion
                                ? QStringLiteral("Дневник нельзя очистить: он записан более новой версией программы.")
                                : QString());
}

void ProgressWindow::ShowDegrees()
{
    for (int degree = 0; degree < PitchClassCount; ++degree) {
        const Tally& tally = figures_.degrees[degree];
        const bool any = tally.answers > 0;
        const QStringList texts{QString::number(tally.answers), any ? QString::number(tally.PercentRight()) : QString(),
                                any ? Seconds(tally.medianMs) : QString(),
                                any ? QString::number(tally.answers - tally.right) : QString()};
        for (int column = 0; column < texts.size(); ++column) {
            QTableWidgetItem* cell = Cell(texts[column]);
            if (any)
                cell->setBackground(ColourOfPercent(tally.PercentRight()));
            DegreeTable->setItem(degree, column, cell);
        }
    }
}

void ProgressWindow::ShowConfusions()
{
    int most = 1;
    for (const auto& row : figures_.confusions)
        for (int count : row)
            most = std::max(most, count);
    for (int asked = 0; asked < PitchClassCount; ++asked) {
        for (int answered = 0; answered < PitchClassCount; ++answered) {
            const int count = figures_.confusions[asked][answered];
            QTableWidgetItem* cell = Cell(count ? QString::number(count) : QString());
            // The more often, the redder.
            if (count)
                cell->setBackground(QColor::fromHsv(0, 40 + 150 * count / most, 255));
            ConfusionTable->setItem(asked, answered, cell);
        }
    }
}

void ProgressWindow::ExportButtonClick()
{
    const QString suggested
        = QDir(ExportFolder())
              .filePath(
                  QStringLiteral("ladovik-%1.csv").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = CurrentDesktop().AskSavePath(QStringLiteral("Экспорт дневника в CSV"), suggested,
                                                      QStringLiteral("Файлы CSV (*.csv)"));
    if (path.isEmpty())
        return;
    const QString failure = ExportJournalCsv(Journal::FilePath(), path);
    if (!failure.isEmpty())
        CurrentDesktop().ShowMessage(
            windowTitle(),
            QStringLiteral("Не удалось записать файл\n%1\n\n%2").arg(QDir::toNativeSeparators(path), failure));
}

void ProgressWindow::ClearButtonClick()
{
    if (CurrentDesktop().Confirm(windowTitle(),
                                 QStringLiteral("Удалить из дневника все ответы и сессии? Ошибки, "
                                                "которые ждут повторения, тоже будут забыты. "
                                                "Вернуть их будет нельзя.")))
        journal_.Clear();
}

void OpenProgressWindow(Journal& journal, QWidget* owner)
{
    static QPointer<ProgressWindow> window;
    if (!window)
        window = new ProgressWindow(journal, DefaultChartModulePath(), owner);
    window->Open();
}

QString DefaultChartModulePath()
{
    return ModuleBesideProgram(QStringLiteral("ladovik_charts.so"));
}
