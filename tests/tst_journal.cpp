// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "memory/JournalWriter.h"
#include "midi/MidiInput.h"
#include "support/DrillDriver.h"
#include "support/FakeDesktop.h"
#include "support/ProgramTest.h"
#include "voice/VoiceInput.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <cmath>
#include <thread>

namespace {

// Reads a journal as any SQLite tool would, apart from the program: one line
// a row, its columns joined by spaces. A journal not there yet has no rows.
QStringList JournalRows(const QString& path, const QString& statement)
{
    static int connections = 0;
    const QString name = QStringLiteral("reader-%1").arg(++connections);
    QStringList rows;
    if (!QFileInfo::exists(path))
        return rows;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", name);
        database.setDatabaseName(path);
        database.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
        QSqlQuery query(database);
        if (!database.open() || !query.exec(statement))
            rows << "error: " + query.lastError().text();
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns << (query.value(i).isNull() ? "NULL" : query.value(i).toString());
            rows << columns.join(' ');
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The files set aside beside the journal.
QStringList SetAsideBeside(const QString& journal)
{
    return QDir(QFileInfo(journal).path()).entryList({"journal.sqlite.*.bad"}, QDir::Files);
}

// The tables of the journal's first version, as it wrote them.
QStringList FirstVersionTables()
{
    return {"CREATE TABLE sessions (id INTEGER PRIMARY KEY, started_utc_ms INTEGER NOT NULL, ended_utc_ms INTEGER, "
            "ended_by TEXT, options TEXT NOT NULL)",
            "CREATE TABLE answers (id INTEGER PRIMARY KEY, session_id INTEGER NOT NULL REFERENCES sessions(id), "
            "posed_utc_ms INTEGER NOT NULL, answered_utc_ms INTEGER NOT NULL, answer_ms INTEGER NOT NULL, "
            "tonic INTEGER NOT NULL, mode TEXT NOT NULL, item INTEGER NOT NULL, answer INTEGER NOT NULL, "
            "right INTEGER NOT NULL, by_ear INTEGER NOT NULL, input TEXT NOT NULL)",
            "CREATE INDEX answers_by_time ON answers (answered_utc_ms)"};
}

// A learner in another process; see journal_child.cpp.
class Child {
public:
    Child(const UserFolders& folders, int answers)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", folders.Config());
        environment.insert("XDG_DATA_HOME", folders.Data());
        process_.setProcessEnvironment(environment);
        process_.start(LADOVIK_JOURNAL_CHILD, {QString::number(answers)});
    }
    ~Child()
    {
        process_.kill();
        process_.waitForFinished();
    }

    // Waits until the child says it has judged `answers` answers.
    bool Judged(int answers)
    {
        const QByteArray line = "judged " + QByteArray::number(answers) + "\n";
        QElapsedTimer waited;
        waited.start();
        while (!output_.contains(line) && waited.elapsed() < 20000) {
            process_.waitForReadyRead(200);
            output_ += process_.readAllStandardOutput();
        }
        return output_.contains(line);
    }

    void Kill()
    {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    QByteArray output_;
};

}   // namespace

class JournalTest : public ProgramTest {
    Q_OBJECT

private slots:
    void aSessionIsWrittenRowByRow();
    void aKilledProgramLosesNoJudgedAnswer();
    void twoProgramsWriteOneJournalAndNeitherLosesARow();
    void aJournalThatCannotBeUsed_data();
    void aJournalThatCannotBeUsed();
    void turnedOnDuringASessionTheSessionCountsFromThere();
    void theReviewQueueIsKeptAcrossARestart();
    void aJournalOfTheFirstVersionIsBroughtUpToDate();
    void aJournalOfTheLastVersionGroupsItsAnswersIntoQuestions();
    void aSungAnswerIsKeptWithItsCents();

private:
    QString JournalFile() const { return userFolders().Data() + "/ladovik/journal.sqlite"; }
    void AnswerOnce();
};

// Over C the right answer to question k is button k in both drills.
void JournalTest::aSessionIsWrittenRowByRow()
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    Form3->CheckBox9->setChecked(true);
    Form3->CheckBox2->setChecked(true);
    Form3->Edit1->setText("1");
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QVERIFY(QTest::qWaitFor([this] { return !desktop().midi.isNull(); }, 5000));
    PoseOverC(false, 4);

    clock().Advance(1500);
    ScriptNextDraws(3, 2);
    Press(4);   // right, by the mouse
    clock().Advance(700);
    ScriptNextDraws(4, 7);
    SendKeyClick(Form1, Qt::Key_D, "d");   // E: wrong, by the piano row
    clock().Advance(300);
    ScriptNextDraws(5, 9);
    Form3->ComboBox2->SetItemIndex(int(ScaleMode::Dorian));   // from the next question on
    std::thread([midi = desktop().midi.data()] { midi->Deliver({0x90, 62, 90}); }).join();   // D: right, by MIDI
    QTRY_COMPARE(Form1->CorrectCount, 2);
    Form3->CheckBox7->setChecked(true);
    Form3->CheckBox8->setChecked(true);
    clock().Advance(2000);
    Press(9);   // right, by ear
    clock().Advance(60000);   // the time limit ends the session

    const QString journal = JournalFile();
    QTRY_COMPARE(JournalRows(journal, "SELECT id, ended_by FROM sessions"), QStringList({"1 time limit"}));
    QCOMPARE(JournalRows(journal,
                         "SELECT session_id, answer_ms, tonic, mode, item, answer, right, by_ear, input, question_id, "
                         "scale FROM answers ORDER BY id"),
             QStringList({"1 1500 0 degree 4 4 1 0 click 1 major", "1 700 0 degree 2 4 0 0 piano key 2 major",
                          "1 1000 0 degree 2 2 1 0 midi 2 major", "1 2000 0 degree 9 9 1 1 click 4 dorian"}));
    // A miss and its correction are one question, posed once.
    QCOMPARE(JournalRows(journal, "SELECT count(DISTINCT posed_utc_ms) FROM answers WHERE question_id = 2"),
             QStringList({"1"}));
    // Answer times in UTC: within this test's run, each after its question.
    const QStringList times = JournalRows(journal, "SELECT posed_utc_ms, answered_utc_ms FROM answers ORDER BY id");
    for (const QString& row : times) {
        const qint64 posed = row.section(' ', 0, 0).toLongLong();
        const qint64 answered = row.section(' ', 1, 1).toLongLong();
        QVERIFY2(posed <= answered && posed >= before - 10000 && answered <= QDateTime::currentMSecsSinceEpoch(),
                 qPrintable(row));
    }
    const QStringList options = JournalRows(journal, "SELECT options FROM sessions");
    const QJsonObject inForce = QJsonDocument::fromJson(options.value(0).toUtf8()).object();
    QCOMPARE(inForce.value("settings/timeLimit").toBool(), true);
    QCOMPARE(inForce.value("settings/timeLimitMinutes").toString(), QString("1"));
    QCOMPARE(inForce.value("drill/mode").toInt(), 0);
    QCOMPARE(JournalRows(journal, "PRAGMA user_version"), QStringList({QString::number(JournalWriter::SchemaVersion)}));
    QCOMPARE(JournalRows(journal, "PRAGMA journal_mode"), QStringList({"wal"}));
    QVERIFY(desktop().messages.isEmpty());
}

void JournalTest::aKilledProgramLosesNoJudgedAnswer()
{
    Child child(userFolders(), 12);
    QVERIFY(child.Judged(12));
    child.Kill();

    const QString journal = JournalFile();
    QCOMPARE(JournalRows(journal, "SELECT count(*), sum(right) FROM answers"), QStringList({"12 8"}));
    QCOMPARE(JournalRows(journal, "SELECT count(*), count(ended_utc_ms) FROM sessions"), QStringList({"1 0"}));
}

void JournalTest::twoProgramsWriteOneJournalAndNeitherLosesARow()
{
    Child first(userFolders(), 60);
    Child second(userFolders(), 60);
    QVERIFY(first.Judged(60));
    QVERIFY(second.Judged(60));
    first.Kill();
    second.Kill();

    const QString journal = JournalFile();
    QCOMPARE(JournalRows(journal, "SELECT session_id, count(*) FROM answers GROUP BY session_id"),
             QStringList({"1 60", "2 60"}));
}

void JournalTest::AnswerOnce()
{
    Form3->CheckBox9->setChecked(true);
    PoseOverC(true, 5);
    Press(5);
    Form1->Button1->click();
}

void JournalTest::aJournalThatCannotBeUsed_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("setAside");   // else left exactly as it was, or made anew where it was empty
    QTest::addColumn<QString>("told");   // a word of the one message; empty: no message
    QTest::addColumn<int>("rows");   // answers in the journal afterwards
    QTest::addColumn<bool>("repeats");   // the review queue is read at start-up
    QTest::newRow("not a database") << "text" << true << "повреждён" << 1 << false;
    QTest::newRow("a damaged journal") << "truncated" << true << "повреждён" << 1 << false;
    QTest::newRow("from a newer version") << "newer" << false << "более новой версией" << 0 << false;
    QTest::newRow("its folder cannot be made") << "blocked" << false << "папку дневника" << 0 << false;
    QTest::newRow("an empty file") << "empty" << false << "" << 1 << false;
    // The same files met first by the reading of the review queue at start-up.
    QTest::newRow("not a database, read at start-up") << "text" << true << "повреждён" << 1 << true;
    QTest::newRow("from a newer version, read at start-up") << "newer" << false << "более новой версией" << 0 << true;
    QTest::newRow("its folder cannot be made, read at start-up") << "blocked" << false << "папку дневника" << 0 << true;
    QTest::newRow("an empty file, read at start-up") << "empty" << false << "" << 1 << true;
}

void JournalTest::aJournalThatCannotBeUsed()
{
    QFETCH(QString, fault);
    QFETCH(bool, setAside);
    QFETCH(QString, told);
    QFETCH(int, rows);
    QFETCH(bool, repeats);
    if (repeats) {   // the settings of a learner who keeps the journal and repeats mistakes
        QSettings settings(userFolders().Config() + "/ladovik/ladovik.ini", QSettings::IniFormat);
        settings.setValue("settings/repeatMistakes", "true");
    }
    const QString path = JournalFile();
    if (fault == "text") {
        WriteFile(path, QByteArray("Мой дневник\n").repeated(400));
    } else if (fault == "truncated") {
        // A real journal of many pages, cut in half.
        AnswerOnce();
        Restart();
        {
            const QString& journal = path;
            JournalRows(journal,
                        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 3000) "
                        "INSERT INTO answers (session_id, posed_utc_ms, answered_utc_ms, answer_ms, tonic, mode, "
                        "item, answer, right, by_ear, input) SELECT 1, k, k, 0, 0, 'note', 1, 1, 1, 0, 'click' FROM n");
            JournalRows(journal, "PRAGMA wal_checkpoint(TRUNCATE)");
            JournalRows(journal, "PRAGMA journal_mode=DELETE");
        }
        QFile file(path);
        QVERIFY(file.size() > 40000);
        QVERIFY(file.resize(file.size() / 2));
    } else if (fault == "newer") {
        {
            WriteFile(path, QByteArray());
            const QString& journal = path;
            JournalRows(journal, "CREATE TABLE answers (x)");
            JournalRows(journal, "PRAGMA user_version=99");
        }
    } else if (fault == "blocked") {
        WriteFile(userFolders().Data() + "/ladovik", "a file where the journal's folder belongs");
    } else if (fault == "empty") {
        WriteFile(path, QByteArray());
    }
    const QByteArray before = Contents(path);
    Restart();

    AnswerOnce();
    AnswerOnce();   // a second session: still one message at the most
    QCOMPARE(Form1->CorrectCount, 0);   // counted and stopped twice: the drill went on
    if (rows > 0)
        QTRY_COMPARE(JournalRows(path, "SELECT count(*) FROM answers"), QStringList({QString::number(rows * 2)}));
    else
        QTRY_COMPARE(desktop().messages.size(), 1);
    QTest::qWait(100);   // anything more the writer had to tell comes meanwhile

    QCOMPARE(desktop().messages.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(desktop().messages[0].text.contains(told), qPrintable(desktop().messages[0].text));
    QVERIFY(desktop().errors.isEmpty());
    const QStringList aside = SetAsideBeside(path);
    if (setAside) {
        QCOMPARE(aside.size(), 1);
        const QString asidePath = QFileInfo(path).path() + "/" + aside[0];
        QCOMPARE(Contents(asidePath), before);
        QVERIFY2(desktop().messages[0].text.contains(asidePath), qPrintable(desktop().messages[0].text));
    } else {
        QVERIFY(aside.isEmpty());
        if (fault != "empty" && fault != "blocked")
            QCOMPARE(Contents(path), before);
    }
}

void JournalTest::turnedOnDuringASessionTheSessionCountsFromThere()
{
    PoseOverC(true, 3);
    Press(3);
    Form3->CheckBox9->setChecked(true);
    const int next = Form1->Question;
    Press(next);
    Form1->Button1->click();
    Restart();   // all that was handed to the writer is written

    const QString journal = JournalFile();
    QCOMPARE(JournalRows(journal, "SELECT count(*) FROM answers"), QStringList({"1"}));
    QCOMPARE(JournalRows(journal, "SELECT ended_by FROM sessions"), QStringList({"stop"}));
}

// A note drill over C with the journal and the repeats on: the question
// missed is still queued after a restart, and its return is marked.
void JournalTest::theReviewQueueIsKeptAcrossARestart()
{
    Form3->CheckBox9->setChecked(true);
    Form3->CheckBox10->setChecked(true);
    Form1->ComboBox1->SetItemIndex(0);
    ScriptNextDraws(5, 7);
    Form1->Button1->click();
    ScriptNextDraws(0, 2);
    desktop().ScriptDraws({3 - 3});   // back after 3 others
    Press(6);   // 7 missed
    ScriptNextDraws(0, 2);
    Press(7);   // corrected: 2 is the first of the others
    const std::vector<ReviewEntry> queued{{{0, DrillMode::Note, 7}, 2, 2}};
    QVERIFY(Form1->Review.Entries() == queued);
    Form1->Button1->click();
    Restart();

    QVERIFY(Form3->CheckBox10->isChecked());
    QTRY_VERIFY(Form1->Review.Entries() == queued);
    const QString journal = JournalFile();
    QCOMPARE(JournalRows(journal, "SELECT tonic, mode, item, others_to_wait, rights_to_go FROM review_queue"),
             QStringList({"0 note 7 2 2"}));
    ScriptNextDraws(5, 4);
    Form1->Button1->click();   // 4 is the second other
    ScriptNextDraws(0, 9);
    Press(4);   // 9 the third: 7 comes next
    ScriptNextDraws(0, 11);
    Press(9);
    QCOMPARE(Form1->Question, 7);
    ScriptNextDraws(0, 1);
    desktop().ScriptDraws({0});
    Press(7);
    Form1->Button1->click();
    Restart();

    QCOMPARE(JournalRows(journal, "SELECT item, right, from_review FROM answers ORDER BY id"),
             QStringList({"7 0 0", "7 1 0", "4 1 0", "9 1 0", "7 1 1"}));
    QCOMPARE(JournalRows(journal, "SELECT item, others_to_wait, rights_to_go FROM review_queue"),
             QStringList({"7 2 1"}));
}

// A journal written before the review queue existed keeps its rows and gains
// the queue's table and mark.
void JournalTest::aJournalOfTheFirstVersionIsBroughtUpToDate()
{
    const QString journal = JournalFile();
    WriteFile(journal, QByteArray());
    const QStringList statements = FirstVersionTables()
        << "INSERT INTO sessions VALUES (1, 1000, 2000, 'stop', '{}')"
        << "INSERT INTO answers VALUES (1, 1, 1000, 1500, 500, 0, 'note', 4, 4, 1, 0, 'click')"
        << "PRAGMA user_version=1";
    for (const QString& statement : statements)
        QCOMPARE(JournalRows(journal, statement), QStringList());
    Form3->CheckBox9->setChecked(true);
    Form3->CheckBox10->setChecked(true);
    AnswerOnce();
    Restart();

    QCOMPARE(JournalRows(journal, "PRAGMA user_version"), QStringList({QString::number(JournalWriter::SchemaVersion)}));
    // Asked before there was a choice of mode: in major.
    QCOMPARE(JournalRows(journal, "SELECT id, item, from_review, question_id, scale, cents FROM answers ORDER BY id"),
             QStringList({"1 4 0 1 major NULL", "2 5 0 2 major NULL"}));
    QCOMPARE(JournalRows(journal, "SELECT count(*) FROM review_queue"), QStringList({"0"}));
    QVERIFY(desktop().messages.isEmpty());
}

// Before answers named their question, a question was the answers of one
// session from one right answer to the next: two programs writing at once
// interleave their sessions' rows, and a new session opens a new question.
void JournalTest::aJournalOfTheLastVersionGroupsItsAnswersIntoQuestions()
{
    const QString journal = JournalFile();
    WriteFile(journal, QByteArray());
    QStringList statements = FirstVersionTables();
    statements
        << "ALTER TABLE answers ADD COLUMN from_review INTEGER NOT NULL DEFAULT 0"
        << "CREATE TABLE review_queue (position INTEGER PRIMARY KEY, tonic INTEGER NOT NULL, mode TEXT NOT NULL, "
           "item INTEGER NOT NULL, others_to_wait INTEGER NOT NULL, rights_to_go INTEGER NOT NULL)"
        << "INSERT INTO sessions VALUES (1, 1000, 9000, 'stop', '{}'), (2, 1500, 9000, 'stop', '{}'), "
           "(3, 10000, NULL, NULL, '{}')";
    // id, session, item, right: session 2 runs beside session 1.
    const int rows[][4] = {{1, 1, 4, 1}, {2, 1, 2, 0}, {3, 1, 2, 0}, {4, 2, 7, 0}, {5, 1, 2, 1},
                           {6, 2, 7, 1}, {7, 1, 9, 0}, {8, 3, 9, 0}, {9, 3, 5, 1}};
    for (const auto& row : rows)
        statements << QString("INSERT INTO answers VALUES (%1, %2, %1, %1, 0, 0, 'degree', %3, 0, %4, 0, 'click', 0)")
                          .arg(row[0])
                          .arg(row[1])
                          .arg(row[2])
                          .arg(row[3]);
    statements << "PRAGMA user_version=2";
    for (const QString& statement : statements)
        QCOMPARE(JournalRows(journal, statement), QStringList());
    AnswerOnce();
    Restart();   // all written

    QCOMPARE(JournalRows(journal, "PRAGMA user_version"), QStringList({QString::number(JournalWriter::SchemaVersion)}));
    QCOMPARE(JournalRows(journal, "SELECT id, question_id FROM answers ORDER BY id"),
             QStringList({"1 1", "2 2", "3 2", "4 4", "5 2", "6 4", "7 7", "8 8", "9 9", "10 10"}));
    QVERIFY(desktop().messages.isEmpty());
}

// The input "voice", and how far off its note the learner sang; a click keeps no cents.
void JournalTest::aSungAnswerIsKeptWithItsCents()
{
    Form3->CheckBox9->setChecked(true);
    Form3->CheckBox12->setChecked(true);
    PoseOverC(true, 9);
    QVERIFY(desktop().voice);
    std::thread module([this] {
        for (double at = 0; at < 500; at += 10)
            desktop().voice->Deliver({at, 40, 440 * std::exp2(-0.17 / 12), 0.95, -20});
    });
    module.join();
    QTRY_COMPARE(Form1->CorrectCount, 1);
    Press(Form1->Question);
    Form1->Button1->click();
    Restart();
    QCOMPARE(JournalRows(JournalFile(), "SELECT input, right, round(cents) FROM answers ORDER BY id"),
             QStringList({"voice 1 -17", "click 1 NULL"}));
}

QTEST_MAIN(JournalTest)
#include "tst_journal.moc"
