// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressWindow.h"

#include "app/Application.h"
#include "memory/Journal.h"
#include "memory/RememberedSettings.h"
#include "memory/StorageFault.h"
#include "platform/Desktop.h"
#include "platform/Modules.h"
#include "platform/PlaceBeside.h"
#include "progress/CsvExport.h"
#include "progress/DayChart.h"
#include "progress/SpokenFigures.h"
#include "tables/NameTables.h"
#include "tables/Plural.h"
#include "tables/SpokenNames.h"
#include "widgets/CaptionedValue.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

namespace {

// From red at none right to green at all right, light enough to read on.
QColor ColourOfPercent(int percent)
{
    return QColor::fromHsv(120 * percent / 100, 90, 250);
}

// The cells are made once and then only changed: one whose text and colour
// stay as they were is not drawn again.
void SetCell(QTableWidget& table, int row, int column, const QString& text, const QBrush& background,
             const QString& spoken)
{
    QTableWidgetItem* item = table.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        table.setItem(row, column, item);
    }
    item->setText(text);
    item->setBackground(background);
    item->setData(Qt::AccessibleTextRole, spoken);
}

// Headers a reader says in words, where the eye reads the symbols.
void SetSpokenHeaders(QTableWidget& table, Qt::Orientation orientation, const QStringList& spoken)
{
    for (int section = 0; section < spoken.size(); ++section) {
        QTableWidgetItem* header
            = orientation == Qt::Horizontal ? table.horizontalHeaderItem(section) : table.verticalHeaderItem(section);
        if (header)
            header->setData(Qt::AccessibleTextRole, spoken[section]);
    }
}

QStringList SpokenDegreeHeaders()
{
    QStringList spoken;
    for (const QString& name : DegreeNames)
        spoken << SpokenDegreeWords(name);
    return spoken;
}

// The twelve degrees one above the other with nothing to scroll, each column
// as wide as its title or a count of `digits`: sized once, where sizing to the
// contents would measure the whole table again at every changed cell.
void FitTwelveRows(QTableWidget& table, int digits)
{
    QHeaderView& columns = *table.horizontalHeader();
    columns.setSectionResizeMode(QHeaderView::Fixed);
    const int count = table.fontMetrics().horizontalAdvance(QString(digits, u'0')) + table.fontMetrics().height();
    for (int column = 0; column < table.columnCount(); ++column)
        columns.resizeSection(column, std::max(columns.sectionSizeHint(column), count));
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setMinimumHeight(table.horizontalHeader()->sizeHint().height()
                           + PitchClassCount * table.verticalHeader()->defaultSectionSize() + 2 * table.frameWidth());
    // No wider than its columns: the room left goes to the other table, which
    // then shows all of its own where the window is wide enough.
    table.setMaximumWidth(table.verticalHeader()->sizeHint().width() + columns.length() + 2 * table.frameWidth());
}

QString Seconds(long long ms)
{
    return QString::number(ms / 1000.0, 'f', 1);
}

// The advice as the eye reads it, with the degrees' symbols, or as a reader
// says it, in words.
struct AdviceWords {
    QString (*degree)(const QString& name);
    const char* weak;   // a degree and its percent
    const char* mistake;   // the degree asked, the one answered, how often
    const char* mistakes;
};

QString AsShown(const QString& name)
{
    return name;
}

const AdviceWords Shown{AsShown, "%1 — %2 %", "%1 → %2: %3", "Чаще всего путаете (спрошено → ответ): %1."};
const AdviceWords Spoken{SpokenDegreeWords, "%1, верно %2 из 100", "спрошена %1, ответ %2: %3",
                         "Чаще всего путаете: %1."};

QString WeakestText(const Advice& advice, const JournalFigures& figures, const AdviceWords& words)
{
    if (advice.weakest.empty())
        return QStringLiteral("Чтобы назвать слабые ступени, нужно хотя бы %1 вопросов на ступень, а их пока меньше.")
            .arg(QuestionsToJudge);
    QStringList degrees;
    for (int degree : advice.weakest)
        degrees << QString::fromUtf8(words.weak)
                       .arg(words.degree(DegreeNames[degree]))
                       .arg(figures.degrees[degree].PercentFirstTry());
    QString text = QStringLiteral("Слабее всего (верно с первого раза): %1.").arg(degrees.join(QStringLiteral(", ")));
    if (advice.unjudged > 0)
        text += QStringLiteral(" Ступени, спрошенные меньше %1 раз, не оцениваются.").arg(QuestionsToJudge);
    return text;
}

QString ConfusionsText(const Advice& advice, const AdviceWords& words)
{
    if (advice.confusions.empty())
        return QStringLiteral("Ошибок нет.");
    QStringList confusions;
    for (const Confusion& confusion : advice.confusions)
        confusions << QString::fromUtf8(words.mistake)
                          .arg(words.degree(DegreeNames[confusion.asked]),
                               words.degree(DegreeNames[confusion.answered]),
                               Counted(confusion.count, QStringLiteral("раз"), QStringLiteral("раза"),
                                       QStringLiteral("раз")));
    return QString::fromUtf8(words.mistakes).arg(confusions.join(QStringLiteral("; ")));
}

const QString PlaceKey = QStringLiteral("progressWindow/place");

// The user's documents folder, or the home folder where it does not exist: a
// folder the file dialog cannot open would leave it in the program's own, where
// a user may not write.
QString ExportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}   // namespace

ProgressWindow::ProgressWindow(Journal& journal, QString chartModulePath, std::function<bool()> remembers,
                               QWidget* owner)
    : QDialog(owner, Qt::Window)
    , journal_(journal)
    , remembers_(std::move(remembers))
    , chartModulePath_(std::move(chartModulePath))
    , answers_(Journal::FilePath())
{
    setupUi(this);
    PeriodBox->setCurrentIndex(int(Period::Week));
    DegreeTable->setRowCount(PitchClassCount);
    DegreeTable->setColumnCount(5);
    DegreeTable->setHorizontalHeaderLabels({QStringLiteral("Вопросов"), QStringLiteral("С первого раза, %"),
                                            QStringLiteral("Медиана, с"), QStringLiteral("Ошибок"),
                                            QStringLiteral("Ответов")});
    DegreeTable->setVerticalHeaderLabels(DegreeNames);
    ConfusionTable->setRowCount(PitchClassCount);
    ConfusionTable->setColumnCount(PitchClassCount);
    ConfusionTable->setHorizontalHeaderLabels(DegreeNames);
    ConfusionTable->setVerticalHeaderLabels(DegreeNames);
    SetSpokenHeaders(*DegreeTable, Qt::Horizontal,
                     {QStringLiteral("Вопросов"), QStringLiteral("С первого раза, процентов"),
                      QStringLiteral("Медиана, секунд"), QStringLiteral("Ошибок"), QStringLiteral("Ответов")});
    for (QTableWidget* table : {DegreeTable, ConfusionTable})
        SetSpokenHeaders(*table, Qt::Vertical, SpokenDegreeHeaders());
    SetSpokenHeaders(*ConfusionTable, Qt::Horizontal, SpokenDegreeHeaders());
    FitTwelveRows(*DegreeTable, 6);
    FitTwelveRows(*ConfusionTable, 4);

    CaptionWithValue(*PeriodLabel, *PeriodBox);
    CaptionWithValue(*DrillLabel, *DrillBox);
    CaptionWithValue(*AskedLabel, *AskedBox);
    CaptionWithValue(*ScaleLabel, *ScaleBox);
    CaptionWithValue(*InputLabel, *InputBox);
    for (QComboBox* box : {PeriodBox, DrillBox, AskedBox, ScaleBox, InputBox})
        BindHandler(box, &QComboBox::currentIndexChanged, this, &ProgressWindow::Refresh);
    BindHandler(ExportButton, &QPushButton::clicked, this, &ProgressWindow::ExportButtonClick);
    BindHandler(ClearButton, &QPushButton::clicked, this, &ProgressWindow::ClearButtonClick);
    BindHandler(PracticeButton, &QPushButton::clicked, this, &ProgressWindow::PracticeButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // A burst of answers is read once, when the burst is over; and only once
    // the drill window has drawn the judgement, which a zero timer waits for.
    refreshLater_.setSingleShot(true);
    refreshLater_.setInterval(0);
    connect(&refreshLater_, &QTimer::timeout, this, &ProgressWindow::Refresh);
    connect(&journal_, &Journal::Written, this, [this] {
        if (isVisible())
            refreshLater_.start();
    });
    connect(&journal_, &Journal::TroubleChanged, this, &ProgressWindow::ShowWhetherWritten);
    // The program may end with the window open: its place is kept then too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (isVisible())
            RememberPlace();
    });
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Open()
{
    if (!placed_)
        Place();
    placed_ = true;
    show();
    raise();
    activateWindow();
}

// The first time where the learner left it, where the settings are kept and it
// was left somewhere, wholly on a screen; else beside the drill window, wholly
// on its screen. Before its first showing the window has no frame of its own:
// the window manager gives it the owner's decorations, so its frame is
// estimated from those.
void ProgressWindow::Place()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* ownerScreen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QSize decorations = owner ? owner->frameGeometry().size() - owner->size() : QSize(0, 0);
    QRect frame;
    if (const std::optional<QRect> place = RememberedPlace()) {
        frame = QRect(place->topLeft(), place->size() + decorations);
        const QScreen* screen = QGuiApplication::screenAt(frame.center());
        frame = FitInside(frame, (screen ? screen : ownerScreen)->availableGeometry());
    } else if (owner) {
        frame = PlaceBeside(owner->frameGeometry(), size() + decorations, ownerScreen->availableGeometry());
    } else {
        return;
    }
    resize(frame.size() - decorations);
    move(frame.topLeft());   // a window's position is its frame's
}

std::optional<QRect> ProgressWindow::RememberedPlace() const
{
    if (!remembers_())
        return std::nullopt;
    const QRect place = QSettings(RememberedSettings::FilePath(), QSettings::IniFormat).value(PlaceKey).toRect();
    return place.isValid() ? std::optional(place) : std::nullopt;
}

// Kept with the settings, in their file, and only while they are kept.
void ProgressWindow::RememberPlace()
{
    if (placed_ && remembers_())
        QSettings(RememberedSettings::FilePath(), QSettings::IniFormat).setValue(PlaceKey, QRect(pos(), size()));
}

void ProgressWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    LoadChart();
    Refresh();
}

void ProgressWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    RememberPlace();
}

// Qt Charts costs start-up time, so it comes with the first showing.
void ProgressWindow::LoadChart()
{
    if (chart_ || chartModule_.isLoaded())
        return;
    chartModule_.setFileName(chartModulePath_);
    if (auto* module = ModuleInterface<DayChartModule>(chartModule_)) {
        chart_ = module->Create(ChartArea);
        // A stop of its own after the figures, whose name says the days in words.
        chart_->Widget()->setFocusPolicy(Qt::StrongFocus);
        ChartArea->layout()->addWidget(chart_->Widget());
        setTabOrder(PracticeButton, chart_->Widget());
        setTabOrder(chart_->Widget(), ExportButton);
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
    // After "все", the modes in the settings' order.
    if (ScaleBox->currentIndex() > 0)
        filter.scaleMode = ScaleMode(ScaleBox->currentIndex() - 1);
    // After "любой", the inputs in AnswerInput's order.
    if (InputBox->currentIndex() > 0)
        filter.input = AnswerInput(InputBox->currentIndex() - 1);
    return filter;
}

// "Эта сессия" is the session running; with none there is nothing to show.
void ProgressWindow::Refresh()
{
    answers_.Update();
    const Period period = Period(PeriodBox->currentIndex());
    const std::optional<qint64> session = journal_.RunningSession();
    FiguresStack->setCurrentWidget(period == Period::ThisSession && !session ? IdlePage : FiguresPage);
    figures_ = answers_.Figures(period, Filter(), QDateTime::currentMSecsSinceEpoch(), session);
    ShowDegrees();
    ShowConfusions();
    ShowAdvice();
    if (chart_) {
        chart_->Show(figures_.days);
        chart_->Widget()->setAccessibleName(SpokenDays(figures_.days));
    }
    ShowWhetherWritten();
}

// Why new answers do not reach the journal shown, or nothing where they do.
QString ProgressWindow::WhyReadOnly() const
{
    if (figures_.newerVersion)
        return FaultCause(StorageFault::Newer);
    if (!journal_.Trouble().isEmpty())
        return journal_.Trouble();
    // A journal not kept now says by its rights whether it could be.
    const QString path = Journal::FilePath();
    const StorageFault fault = QFileInfo::exists(path) ? FaultOfFile(path) : StorageFault::None;
    return fault == StorageFault::FolderReadOnly || fault == StorageFault::FileReadOnly ? FaultCause(fault) : QString();
}

// A journal that cannot be written is shown all the same; the window says
// why, where the learner looks for the answers, and it cannot be cleared.
void ProgressWindow::ShowWhetherWritten()
{
    const QString why = WhyReadOnly();
    ReadOnlyLabel->setText(why.isEmpty() ? QString()
                                         : QStringLiteral("Дневник только показывается, новые ответы в него сейчас не "
                                                          "записываются: %1.")
                                               .arg(why));
    ReadOnlyLabel->setVisible(!why.isEmpty());
    ClearButton->setEnabled(why.isEmpty());
    ClearButton->setToolTip(why.isEmpty() ? QString() : QStringLiteral("Дневник нельзя очистить: %1.").arg(why));
}

void ProgressWindow::ShowDegrees()
{
    for (int degree = 0; degree < PitchClassCount; ++degree) {
        const Tally& tally = figures_.degrees[degree];
        const bool any = tally.questions > 0;
        const QStringList texts{
            QString::number(tally.questions), any ? QString::number(tally.PercentFirstTry()) : QString(),
            tally.solved ? Seconds(tally.medianMs) : QString(), any ? QString::number(tally.wrong) : QString(),
            any ? QString::number(tally.answers) : QString()};
        const QBrush background = any ? QBrush(ColourOfPercent(tally.PercentFirstTry())) : QBrush();
        const QStringList spoken = SpokenDegreeRow(degree, tally);
        for (int column = 0; column < texts.size(); ++column)
            SetCell(*DegreeTable, degree, column, texts[column], background, spoken[column]);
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
            // The more often, the redder.
            SetCell(*ConfusionTable, asked, answered, count ? QString::number(count) : QString(),
                    count ? QBrush(QColor::fromHsv(0, 40 + 150 * count / most, 255)) : QBrush(),
                    SpokenConfusion(asked, answered, count));
        }
    }
}

void ProgressWindow::ShowAdvice()
{
    advice_ = AdviceFrom(figures_);
    const bool any = std::any_of(figures_.degrees.begin(), figures_.degrees.end(),
                                 [](const Tally& tally) { return tally.questions > 0; });
    AdviceLabel->setText(any ? WeakestText(advice_, figures_, Shown) + u'\n' + ConfusionsText(advice_, Shown)
                             : QStringLiteral("За этот период вопросов не было."));
    AdviceLabel->setAccessibleName(any ? WeakestText(advice_, figures_, Spoken) + u' ' + ConfusionsText(advice_, Spoken)
                                       : AdviceLabel->text());
    PracticeButton->setEnabled(!advice_.weakest.empty());
}

void ProgressWindow::PracticeButtonClick()
{
    DegreeSet degrees;
    for (int degree : advice_.weakest)
        degrees.set(std::size_t(degree));
    emit PracticeRequested(degrees);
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

QString DefaultChartModulePath()
{
    return ModuleBesideProgram(QStringLiteral("ladovik_charts.so"));
}
