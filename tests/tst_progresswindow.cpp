// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "memory/Journal.h"
#include "memory/JournalWriter.h"
#include "memory/RememberedSettings.h"
#include "progress/ProgressWindow.h"
#include "progress/SpokenFigures.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QAccessible>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QScreen>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <tuple>

namespace {

// Yesterday's session of three answers: E over C right in 1 s, in major; C
// over D in dorian, taken for 6 after 3 s, then right 5 s after it was posed.
void WriteFixture(const QString& path)
{
    const qint64 yesterday = QDateTime::currentMSecsSinceEpoch() - 24 * 3600 * 1000;
    JournalWriter writer(path);
    writer.StartSession(yesterday, "{}");
    writer.WriteAnswer({yesterday + 1000, yesterday + 2000, 1000, 0, "degree", 4, 4, true, false, "click"});
    writer.WriteAnswer({yesterday + 2000, yesterday + 5000, 3000, 2, "degree", 0, 9, false, false, "piano key", false,
                        true, "dorian"});
    writer.WriteAnswer(
        {yesterday + 2000, yesterday + 7000, 5000, 2, "degree", 0, 10, true, false, "midi", true, false, "dorian"});
    writer.EndSession(yesterday + 8000, "stop");
    writer.Close();
}

// A question over C in the degree drill: the degree asked, the degrees taken
// for it before the right answer, and when the right answer came.
struct Asked {
    int degree;
    QList<int> misses;
    int rightMs;
};

// Yesterday's session of these questions, in this order.
void WriteQuestions(const QString& path, const QList<Asked>& questions)
{
    qint64 posed = QDateTime::currentMSecsSinceEpoch() - 24 * 3600 * 1000;
    JournalWriter writer(path);
    writer.StartSession(posed, "{}");
    for (const Asked& asked : questions) {
        for (int i = 0; i < asked.misses.size(); ++i)
            writer.WriteAnswer({posed, posed + 100 * (i + 1), 100 * (i + 1), 0, "degree", asked.degree, asked.misses[i],
                                false, false, "click", false, i == 0});
        writer.WriteAnswer({posed, posed + asked.rightMs, asked.rightMs, 0, "degree", asked.degree, asked.degree, true,
                            false, "click", false, asked.misses.isEmpty()});
        posed += asked.rightMs + 1000;
    }
    writer.EndSession(posed, "stop");
    writer.Close();
}

QList<Asked> Times(int count, const Asked& asked)
{
    return QList<Asked>(count, asked);
}

ProgressWindow* ShownProgressWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<ProgressWindow*>(window); progress && progress->isVisible())
            return progress;
    return nullptr;
}

QString CellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

}   // namespace

class ProgressWindowTest : public ProgramTest {
    Q_OBJECT

private slots:
    void theMenuOpensTheWindowOnTheJournal();
    void theWindowFollowsEachAnswer();
    void aReaderHearsTheFiguresInWords();
    void thisSessionIsTheSessionRunning();
    void theAdviceNamesTheWeakestDegreesAndTheCommonestConfusions();
    void theAdviceWaitsForEnoughQuestions();
    void practisingChecksTheWeakestDegreesAndRepeatsMistakes();
    void thePlaceIsKeptWithTheSettings_data();
    void thePlaceIsKeptWithTheSettings();
    void opensWhollyOnTheScreen();
    void aJournalOfANewerVersionIsShownButNotCleared();
    void exportProposesTheDocumentsFolder();
    void exportWritesTheFileChosen();
    void clearingAsksFirst();
    void theChartComesFromItsModule();

private:
    QString JournalFile() const { return userFolders().Data() + "/ladovik/journal.sqlite"; }
    ProgressWindow* OpenFromTheMenu();
};

ProgressWindow* ProgressWindowTest::OpenFromTheMenu()
{
    Form1->JournalItem->trigger();
    ProgressWindow* window = ShownProgressWindow();
    if (window)
        window->PeriodBox->setCurrentIndex(int(Period::All));
    return window;
}

void ProgressWindowTest::theMenuOpensTheWindowOnTheJournal()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteFixture(JournalFile());
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Дневник занятий"));
    QVERIFY(!window->isModal());

    // By question: "3" asked once, right at once in 1.0 s; "6#/7b" once,
    // missed and then answered right 5.0 s after it was posed: two answers.
    auto row = [window](int degree) {
        QStringList cells;
        for (int column = 0; column < window->DegreeTable->columnCount(); ++column)
            cells << CellText(window->DegreeTable, degree, column);
        return cells;
    };
    QCOMPARE(row(4), QStringList({"1", "100", "1.0", "0", "1"}));
    QCOMPARE(row(10), QStringList({"1", "0", "5.0", "1", "2"}));
    QCOMPARE(CellText(window->DegreeTable, 0, 0), QString("0"));
    QCOMPARE(CellText(window->ConfusionTable, 10, 9), QString("1"));
    QCOMPARE(CellText(window->ConfusionTable, 9, 10), QString());
    // Red for none right at the first try, green for all.
    QVERIFY(window->DegreeTable->item(10, 0)->background().color().hue() < 90);
    QCOMPARE(window->DegreeTable->item(4, 0)->background().color().hue(), 120);

    window->PeriodBox->setCurrentIndex(int(Period::Today));
    QCOMPARE(CellText(window->DegreeTable, 4, 0), QString("0"));
    window->PeriodBox->setCurrentIndex(int(Period::All));

    // The questions of one mode: "все", then the modes as the settings list them.
    QStringList modes;
    for (int item = 0; item < window->ScaleBox->count(); ++item)
        modes << window->ScaleBox->itemText(item);
    QCOMPARE(modes,
             QStringList({"все", "мажор", "натуральный минор", "гармонический минор", "дорийский", "фригийский",
                          "лидийский", "миксолидийский"}));
    for (const auto& [mode, three, sixSharp] : {std::tuple{"мажор", "1", "0"}, std::tuple{"дорийский", "0", "1"},
                                                std::tuple{"лидийский", "0", "0"}, std::tuple{"все", "1", "1"}}) {
        window->ScaleBox->setCurrentIndex(window->ScaleBox->findText(mode));
        QCOMPARE(CellText(window->DegreeTable, 4, 0), QString(three));
        QCOMPARE(CellText(window->DegreeTable, 10, 0), QString(sixSharp));
    }

    // The menu brings the same window forward again.
    Form1->JournalItem->trigger();
    QCOMPARE(ShownProgressWindow(), window);
}

// The fixture read as Orca reads it: the filters with their values; a row
// by its degree in words, each cell saying what it counts; a cell of the grid
// with both degrees, an empty one as 0; headers in words; the days as text;
// Tab leaving each table at once. The chart itself is heard in
// theChartComesFromItsModule.
void ProgressWindowTest::aReaderHearsTheFiguresInWords()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteFixture(JournalFile());
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    auto said = [](QObject* object) { return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name); };
    auto spoken = [](const QTableWidget* table, int row, int column) {
        return table->item(row, column)->data(Qt::AccessibleTextRole).toString();
    };
    QCOMPARE(said(window->PeriodLabel), QString("Период: всё время"));
    window->DrillBox->setCurrentIndex(0);
    QCOMPARE(said(window->DrillLabel), QString("Упражнение: оба"));
    QCOMPARE(said(window->DegreeTable), QString("По ступеням"));
    QCOMPARE(said(window->ConfusionTable), QString("Ошибки: спрошенная ступень по строкам, ответ по столбцам"));

    QStringList row;
    for (int column = 0; column < window->DegreeTable->columnCount(); ++column)
        row << spoken(window->DegreeTable, 10, column);
    QCOMPARE(row,
             QStringList({"повышенная шестая или пониженная седьмая ступень: 1 вопрос",
                          "0 процентов верно с первого раза", "медиана 5,0 секунды", "1 ошибка", "2 ответа"}));
    QCOMPARE(spoken(window->DegreeTable, 0, 0), QString("первая ступень: вопросов не было"));
    QCOMPARE(spoken(window->ConfusionTable, 10, 9),
             QString("спрошена повышенная шестая или пониженная седьмая "
                     "ступень, ответ шестая ступень: 1"));
    QCOMPARE(spoken(window->ConfusionTable, 9, 10),
             QString("спрошена шестая ступень, ответ повышенная шестая или "
                     "пониженная седьмая ступень: 0"));
    QCOMPARE(window->ConfusionTable->horizontalHeaderItem(3)->data(Qt::AccessibleTextRole).toString(),
             QString("повышенная вторая или пониженная третья ступень"));
    QCOMPARE(window->DegreeTable->verticalHeaderItem(7)->data(Qt::AccessibleTextRole).toString(),
             QString("пятая ступень"));
    QVERIFY(!said(window->AdviceLabel).contains(u'#'));

    std::vector<DayTally> days(2);
    days[0].day = QDate(2026, 12, 17);
    days[0].tally.questions = 3;
    days[0].tally.firstTry = 1;
    days[1].day = QDate(2026, 12, 18);
    days[1].tally.questions = 21;
    days[1].tally.firstTry = 21;
    QCOMPARE(SpokenDays(days),
             QString("По дням: 17 декабря: 3 вопроса, 33 процента верно с первого раза; "
                     "18 декабря: 21 вопрос, 100 процентов верно с первого раза."));
    QCOMPARE(SpokenDays({}), QString("По дням: за этот период вопросов не было."));

    for (QTableWidget* table : {window->DegreeTable, window->ConfusionTable}) {
        QVERIFY(!table->tabKeyNavigation());
        QVERIFY(table->focusPolicy() & Qt::TabFocus);
    }
}

// A miss and its correction are one question, not right at the first try.
void ProgressWindowTest::theWindowFollowsEachAnswer()
{
    Form3->CheckBox9->setChecked(true);
    PoseOverC(true, 7);
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    window->PeriodBox->setCurrentIndex(int(Period::ThisSession));
    Press(6);
    QTRY_COMPARE(CellText(window->DegreeTable, 7, 4), QString("1"));
    QCOMPARE(CellText(window->DegreeTable, 7, 1), QString("0"));
    Press(7);
    QTRY_COMPARE(CellText(window->DegreeTable, 7, 4), QString("2"));
    QCOMPARE(CellText(window->DegreeTable, 7, 0), QString("1"));
    QCOMPARE(CellText(window->DegreeTable, 7, 1), QString("0"));
    QCOMPARE(CellText(window->DegreeTable, 7, 3), QString("1"));
    QCOMPARE(CellText(window->ConfusionTable, 7, 6), QString("1"));
}

// Not the latest session in the journal, which may be a former run's: the
// one running, and with none running, no figures at all.
void ProgressWindowTest::thisSessionIsTheSessionRunning()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteFixture(JournalFile());
    Form3->CheckBox9->setChecked(true);
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    window->PeriodBox->setCurrentIndex(int(Period::ThisSession));
    QVERIFY(window->IdlePage->isVisible());
    QVERIFY(!window->DegreeTable->isVisible());
    QVERIFY(window->IdleLabel->text().startsWith("Сейчас занятие не идёт."));

    PoseOverC(false, 7);
    Press(7);
    QTRY_COMPARE(CellText(window->DegreeTable, 7, 0), QString("1"));
    QVERIFY(window->DegreeTable->isVisible());
    QCOMPARE(CellText(window->DegreeTable, 4, 0), QString("0"));
    QCOMPARE(CellText(window->DegreeTable, 10, 0), QString("0"));

    Form1->Button1->click();   // stop
    QTRY_VERIFY(window->IdlePage->isVisible());
}

// Worked out by hand: "4" right at the first try 2 times of 6, "2" and "7"
// 3 of 5 each, "2" the slower; "1" always; "5" asked only 3 times. "4" taken
// for "3" 5 times, "5" for "6" 3 times, "2" for "2#/3b" and "7" for "1" twice
// each, the first of them earlier in the table.
void ProgressWindowTest::theAdviceNamesTheWeakestDegreesAndTheCommonestConfusions()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteQuestions(JournalFile(),
                   Times(8, {0, {}, 1000}) + Times(2, {5, {}, 1000}) + Times(3, {5, {4}, 3000})
                       + Times(1, {5, {4, 4}, 3000}) + Times(3, {2, {}, 2500}) + Times(2, {2, {3}, 4000})
                       + Times(3, {11, {}, 1500}) + Times(2, {11, {0}, 3000}) + Times(3, {7, {9}, 2000}));
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    QCOMPARE(window->AdviceLabel->text(),
             QString("Слабее всего (верно с первого раза): 4 — 33 %, 2 — 60 %, 7 — 60 %. Ступени, спрошенные "
                     "меньше 5 раз, не оцениваются.\n"
                     "Чаще всего путаете (спрошено → ответ): 4 → 3: 5 раз; 5 → 6: 3 раза; 2 → 2#/3b: 2 раза."));
    QVERIFY(window->PracticeButton->isEnabled());
}

void ProgressWindowTest::theAdviceWaitsForEnoughQuestions()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteQuestions(JournalFile(), Times(4, {5, {4}, 2000}) + Times(1, {7, {}, 1000}));
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    QCOMPARE(window->AdviceLabel->text(),
             QString("Чтобы назвать слабые ступени, нужно хотя бы 5 вопросов на ступень, а их пока меньше.\n"
                     "Чаще всего путаете (спрошено → ответ): 4 → 3: 4 раза."));
    QVERIFY(!window->PracticeButton->isEnabled());

    window->PeriodBox->setCurrentIndex(int(Period::Today));
    QCOMPARE(window->AdviceLabel->text(), QString("За этот период вопросов не было."));
}

// Exactly the weakest degrees are asked, missed questions come back, and the
// settings kept say so.
void ProgressWindowTest::practisingChecksTheWeakestDegreesAndRepeatsMistakes()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteQuestions(JournalFile(),
                   Times(5, {0, {}, 1000}) + Times(5, {9, {8}, 2000}) + Times(5, {3, {}, 1000})
                       + Times(5, {6, {5}, 2000}) + Times(5, {1, {0}, 3000}));
    Form3->CheckBox9->setChecked(true);
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    QVERIFY(!Form3->RepeatsMistakes());

    window->PracticeButton->click();
    DegreeSet weakest;
    for (int degree : {1, 6, 9})
        weakest.set(std::size_t(degree));
    QCOMPARE(Form3->ChosenDegrees(), weakest);
    QVERIFY(Form3->RepeatsMistakes());
    const QSettings kept(RememberedSettings::FilePath(), QSettings::IniFormat);
    QCOMPARE(kept.value("settings/askedDegrees").toString(), QString("1 6 9"));
    QCOMPARE(kept.value("settings/repeatMistakes").toBool(), true);
}

// Where the learner left it, while the settings are kept; moved and shrunk
// as little as it takes to lie wholly on the screen, where that place is off
// it now; else beside the drill window.
void ProgressWindowTest::thePlaceIsKeptWithTheSettings_data()
{
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QRect>("left");   // where the learner left it
    QTest::addColumn<QString>("opens");

    QTest::newRow("kept") << true << QRect(40, 30, 600, 620) << "where it was left";
    QTest::newRow("off the screen now") << true << QRect(5000, -3000, 600, 620) << "in the top right corner";
    QTest::newRow("larger than the screen now") << true << QRect(100, 100, 2000, 1500) << "filling the screen";
    QTest::newRow("settings not kept") << false << QRect(40, 30, 600, 620) << "beside the drill window";
}

void ProgressWindowTest::thePlaceIsKeptWithTheSettings()
{
    QFETCH(bool, kept);
    QFETCH(QRect, left);
    QFETCH(QString, opens);

    Form3->CheckBox9->setChecked(kept);
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    const QRect beside = window->frameGeometry();
    window->setGeometry(left);
    const QRect leftFrame = window->frameGeometry();
    window->close();
    Restart();
    window = OpenFromTheMenu();
    QVERIFY(window);
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY(available.contains(frame));
    if (opens == "where it was left")
        QCOMPARE(frame, leftFrame);
    else if (opens == "in the top right corner")
        QCOMPARE(frame, QRect(QPoint(available.right() - leftFrame.width() + 1, available.top()), leftFrame.size()));
    else if (opens == "filling the screen")
        QCOMPARE(frame, available);
    else
        QCOMPARE(frame, beside);
}

// Its answers are shown; a line says why nothing is added to it, and
// "Очистить дневник…" is off with the same reason, where it was silent before.
void ProgressWindowTest::aJournalOfANewerVersionIsShownButNotCleared()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteFixture(JournalFile());
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "newer");
        database.setDatabaseName(JournalFile());
        QVERIFY(database.open());
        QVERIFY(QSqlQuery(database).exec(QString("PRAGMA user_version=%1").arg(JournalWriter::SchemaVersion + 1)));
    }
    QSqlDatabase::removeDatabase("newer");

    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    QCOMPARE(CellText(window->DegreeTable, 10, 4), QString("2"));
    QVERIFY(window->ReadOnlyLabel->isVisible());
    QVERIFY(window->ReadOnlyLabel->text().contains("записан более новой версией программы"));
    QVERIFY(!window->ClearButton->isEnabled());
    QVERIFY(window->ClearButton->toolTip().contains("нельзя очистить"));
}

// Larger than the headless screen, it is shrunk to it: its title bar can be reached.
void ProgressWindowTest::opensWhollyOnTheScreen()
{
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    const QRect available = window->screen()->availableGeometry();
    QVERIFY2(available.contains(window->frameGeometry()), "the window reaches off the screen");
}

// The file is proposed in the user's documents folder, or the home folder
// where there is none: never the program's own folder, where a user may not write.
void ProgressWindowTest::exportProposesTheDocumentsFolder()
{
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    desktop().savePath.clear();   // the learner cancels

    window->ExportButton->click();
    QCOMPARE(QFileInfo(desktop().suggestedSavePath).absolutePath(), home.path());
    QVERIFY(QFileInfo(desktop().suggestedSavePath).fileName().startsWith("ladovik-"));

    QVERIFY(QDir(home.path()).mkdir("Documents"));
    window->ExportButton->click();
    QCOMPARE(QFileInfo(desktop().suggestedSavePath).absolutePath(), home.path() + "/Documents");
    qputenv("HOME", previousHome);
}

// What the lines say is the export's own test: here, that the button writes
// the file the learner chose, a header and a line for each answer, and says
// where it could not.
void ProgressWindowTest::exportWritesTheFileChosen()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteFixture(JournalFile());
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    desktop().savePath = userFolders().Data() + "/export.csv";
    window->ExportButton->click();
    QFile file(desktop().savePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("\r\n"), 4);
    QVERIFY(desktop().messages.isEmpty());

    desktop().savePath = userFolders().Data() + "/no such folder/export.csv";
    window->ExportButton->click();
    QCOMPARE(desktop().messages.size(), 1);
    QVERIFY(desktop().messages[0].text.contains(QDir::toNativeSeparators(desktop().savePath)));
}

void ProgressWindowTest::clearingAsksFirst()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteFixture(JournalFile());
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);

    QVERIFY(!window->ReadOnlyLabel->isVisible());
    desktop().confirmAnswer = false;
    window->ClearButton->click();
    QCOMPARE(desktop().questions.size(), 1);
    QTest::qWait(100);
    window->Refresh();
    QCOMPARE(CellText(window->DegreeTable, 10, 4), QString("2"));

    // The mistakes waiting to come back are cleared with the answers, and the
    // question says so.
    Form1->Review.Restore({{{0, DrillMode::Note, 7}, 3, 2}});
    desktop().confirmAnswer = true;
    window->ClearButton->click();
    QVERIFY(desktop().questions.back().text.contains("Ошибки, которые ждут повторения, тоже будут забыты"));
    QVERIFY(Form1->Review.Entries().empty());
    QTRY_COMPARE(CellText(window->DegreeTable, 10, 4), QString());
    QCOMPARE(CellText(window->DegreeTable, 10, 0), QString("0"));
    QCOMPARE(CellText(window->ConfusionTable, 10, 9), QString());
}

// Each day's share right at the first try, median time and minutes
// practised, each line read against an axis in its own colour.
void ProgressWindowTest::theChartComesFromItsModule()
{
    Journal journal;
    ProgressWindow without(journal, userFolders().Data() + "/no-such-module.so");
    without.show();
    QVERIFY(without.ChartArea->findChild<QLabel*>());
    QVERIFY(!without.ChartArea->findChild<QGraphicsView*>());

    ProgressWindow with(journal, LADOVIK_CHARTS_MODULE);
    with.show();
    const auto* view = with.ChartArea->findChild<QGraphicsView*>();
    QVERIFY(view);
    // A stop after the advice, which says the days in words.
    QVERIFY(view->focusPolicy() & Qt::TabFocus);
    QCOMPARE(with.PracticeButton->nextInFocusChain(), view);
    QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QGraphicsView*>(view))->text(QAccessible::Name),
             QString("По дням: за этот период вопросов не было."));
    QMap<QString, QColor> colours;   // of each line and each value axis, by name
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsObject* object = item->toGraphicsObject())
            for (QObject* part : object->findChildren<QObject*>()) {
                if (part->inherits("QXYSeries"))
                    colours[part->property("name").toString()] = part->property("color").value<QColor>();
                else if (part->inherits("QValueAxis"))
                    colours[part->property("titleText").toString()] = part->property("labelsColor").value<QColor>();
            }
    QCOMPARE(colours.size(), 6);
    QCOMPARE(colours.value("С первого раза, %"), colours.value("Верно с первого раза, %"));
    QCOMPARE(colours.value("Время, с"), colours.value("Медиана времени до верного ответа, с"));
    QCOMPARE(colours.value("Минут"), colours.value("Минут занятий"));
    QCOMPARE(QSet<QRgb>({colours.value("Время, с").rgb(), colours.value("Минут").rgb(),
                         colours.value("С первого раза, %").rgb()})
                 .size(),
             3);
}

QTEST_MAIN(ProgressWindowTest)
#include "tst_progresswindow.moc"
