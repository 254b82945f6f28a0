// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "memory/Journal.h"
#include "memory/JournalWriter.h"
#include "progress/ProgressWindow.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QGraphicsView>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Options of a session as the journal keeps them, with quotes and commas in them.
const QString Options = "{\"settings/keySounds\":true,\"note\":\"a \\\"quoted\\\", and, commas\"}";

// Yesterday's session of three answers: E over C right in 1 s; C over D taken
// for 6 after 3 s, then right 5 s after it was posed.
void WriteFixture(const QString& path)
{
    const qint64 yesterday = QDateTime::currentMSecsSinceEpoch() - 24 * 3600 * 1000;
    JournalWriter writer(path);
    writer.StartSession(yesterday, Options);
    writer.WriteAnswer({yesterday + 1000, yesterday + 2000, 1000, 0, "degree", 4, 4, true, false, "click"});
    writer.WriteAnswer({yesterday + 2000, yesterday + 5000, 3000, 2, "degree", 0, 9, false, false, "piano key"});
    writer.WriteAnswer(
        {yesterday + 2000, yesterday + 7000, 5000, 2, "degree", 0, 10, true, false, "midi", true, false});
    writer.EndSession(yesterday + 8000, "stop");
    writer.Close();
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

// The fields of a CSV text, read as RFC 4180 has them.
QList<QStringList> ParseCsv(const QString& text)
{
    QList<QStringList> rows{{}};
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += c, ++i;
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            rows.last() << field, field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            rows.last() << field, field.clear();
            rows << QStringList(), ++i;
        } else {
            field += c;
        }
    }
    if (rows.last().isEmpty() && field.isEmpty())
        rows.removeLast();
    return rows;
}

}   // namespace

class ProgressWindowTest : public ProgramTest {
    Q_OBJECT

private slots:
    void theMenuOpensTheWindowOnTheJournal();
    void theWindowFollowsEachAnswer();
    void opensWhollyOnTheScreen();
    void aJournalOfANewerVersionIsShownButNotCleared();
    void exportProposesTheDocumentsFolder();
    void everyRowGoesToCsvAndComesBack();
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

    // The degree "3": one answer, right, in 1.0 s; "6#/7b": two, one right, 4.0 s median.
    QCOMPARE(QStringList({CellText(window->DegreeTable, 4, 0), CellText(window->DegreeTable, 4, 1),
                          CellText(window->DegreeTable, 4, 2)}),
             QStringList({"1", "100", "1.0"}));
    QCOMPARE(QStringList({CellText(window->DegreeTable, 10, 0), CellText(window->DegreeTable, 10, 1),
                          CellText(window->DegreeTable, 10, 2), CellText(window->DegreeTable, 10, 3)}),
             QStringList({"2", "50", "4.0", "1"}));
    QCOMPARE(CellText(window->DegreeTable, 0, 0), QString("0"));
    QCOMPARE(CellText(window->ConfusionTable, 10, 9), QString("1"));
    QCOMPARE(CellText(window->ConfusionTable, 9, 10), QString());
    // Red for half right, green for all right.
    QVERIFY(window->DegreeTable->item(10, 0)->background().color().hue() < 90);
    QCOMPARE(window->DegreeTable->item(4, 0)->background().color().hue(), 120);

    window->PeriodBox->setCurrentIndex(int(Period::Today));
    QCOMPARE(CellText(window->DegreeTable, 4, 0), QString("0"));

    // The menu brings the same window forward again.
    Form1->JournalItem->trigger();
    QCOMPARE(ShownProgressWindow(), window);
}

void ProgressWindowTest::theWindowFollowsEachAnswer()
{
    Form3->CheckBox9->setChecked(true);
    PoseOverC(true, 7);
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    window->PeriodBox->setCurrentIndex(int(Period::ThisSession));
    Press(6);
    QTRY_COMPARE(CellText(window->DegreeTable, 7, 0), QString("1"));
    Press(7);
    QTRY_COMPARE(CellText(window->DegreeTable, 7, 0), QString("2"));
    QCOMPARE(CellText(window->DegreeTable, 7, 1), QString("50"));
    QCOMPARE(CellText(window->ConfusionTable, 7, 6), QString("1"));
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
    QCOMPARE(CellText(window->DegreeTable, 10, 0), QString("2"));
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

void ProgressWindowTest::everyRowGoesToCsvAndComesBack()
{
    QDir().mkpath(QFileInfo(JournalFile()).path());
    WriteFixture(JournalFile());
    ProgressWindow* window = OpenFromTheMenu();
    QVERIFY(window);
    desktop().savePath = userFolders().Data() + "/export.csv";
    window->ExportButton->click();

    QFile file(desktop().savePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.endsWith("\r\n"));
    const QList<QStringList> rows = ParseCsv(text);
    QCOMPARE(rows.size(), 4);
    const QStringList& header = rows[0];
    QCOMPARE(header.mid(0, 2), QStringList({"answer_id", "session_id"}));
    auto column = [&header](const char* name) { return header.indexOf(name); };
    QCOMPARE(rows[2][column("input")], QString("piano key"));
    QCOMPARE(rows[2][column("answer")], QString("9"));
    QCOMPARE(rows[2][column("right")], QString("0"));
    QCOMPARE(rows[2][column("from_review")], QString("0"));
    QCOMPARE(rows[3][column("from_review")], QString("1"));
    QCOMPARE(rows[3][column("session_ended_by")], QString("stop"));
    // A field with quotes and commas comes back as it was written.
    QCOMPARE(rows[1][column("session_options")], Options);
    for (const QStringList& row : rows)
        QCOMPARE(row.size(), header.size());
    QVERIFY(desktop().messages.isEmpty());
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
    QCOMPARE(CellText(window->DegreeTable, 10, 0), QString("2"));

    // The mistakes waiting to come back are cleared with the answers, and the
    // question says so.
    Form1->Review.Restore({{{0, DrillMode::Note, 7}, 3, 2}});
    desktop().confirmAnswer = true;
    window->ClearButton->click();
    QVERIFY(desktop().questions.back().text.contains("Ошибки, которые ждут повторения, тоже будут забыты"));
    QVERIFY(Form1->Review.Entries().empty());
    QTRY_COMPARE(CellText(window->DegreeTable, 10, 0), QString("0"));
    QCOMPARE(CellText(window->ConfusionTable, 10, 9), QString());
}

void ProgressWindowTest::theChartComesFromItsModule()
{
    Journal journal;
    ProgressWindow without(journal, userFolders().Data() + "/no-such-module.so");
    without.show();
    QVERIFY(without.ChartArea->findChild<QLabel*>());
    QVERIFY(!without.ChartArea->findChild<QGraphicsView*>());

    ProgressWindow with(journal, LADOVIK_CHARTS_MODULE);
    with.show();
    QVERIFY(with.ChartArea->findChild<QGraphicsView*>());
}

QTEST_MAIN(ProgressWindowTest)
#include "tst_progresswindow.moc"
