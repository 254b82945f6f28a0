// SPDX-License-Identifier: GPL-3.0-or-later
// Storage faults met by a learner: run through as-learner.sh, as a user whom
// file permissions bind, with the user folders on a small file system of their
// own that the test fills and frees.
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "drill/PianoKeys.h"
#include "memory/Journal.h"
#include "memory/JournalWriter.h"
#include "progress/ProgressWindow.h"
#include "progress/ReadOnlyJournal.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <unistd.h>

namespace {

constexpr int MostQuestionsToMeetAFault = 60;

// One number a query gives, read as another program would; -1 where it failed.
qint64 Number(const QString& path, const QString& statement)
{
    qint64 value = -1;
    WithReadOnlyJournal(path, [&](QSqlDatabase& database) {
        QSqlQuery query(database);
        if (query.exec(statement) && query.next())
            value = query.value(0).toLongLong();
        return true;
    });
    return value;
}

// A fault of the journal's file, brought about as it happens to a learner,
// and taken away again.
class FaultOnDisk {
public:
    FaultOnDisk(QString kind, QString journal)
        : kind_(std::move(kind))
        , journal_(std::move(journal))
        , filler_(qEnvironmentVariable("LADOVIK_LEARNER_FS") + "/filler")
    {
    }
    ~FaultOnDisk()
    {
        Clear();
        if (QSqlDatabase::contains("holder"))
            QSqlDatabase::removeDatabase("holder");
    }

    void Apply()
    {
        if (kind_ == "full") {
            // To the last byte: big pieces first, then ever smaller ones.
            QFile file(filler_);
            QVERIFY(file.open(QIODevice::Append));
            for (const int piece : {1 << 16, 1 << 12, 1 << 9, 1})
                while (file.write(QByteArray(piece, 'x')) == piece && file.flush()) { }
        } else if (kind_ == "read-only file") {
            QVERIFY(QFile::setPermissions(journal_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else if (kind_ == "read-only folder") {
            // The last program to close the journal takes its companion files
            // away; a journal still open keeps them, and needs no new ones.
            {
                QSqlDatabase last = QSqlDatabase::addDatabase("QSQLITE", "last");
                last.setDatabaseName(journal_);
                QVERIFY(last.open() && QSqlQuery(last).exec("PRAGMA user_version"));
                last.close();
            }
            QSqlDatabase::removeDatabase("last");
            QVERIFY(QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner));
        } else if (kind_ == "locked") {
            // Another program in the middle of a long write.
            QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
            holder.setDatabaseName(journal_);
            QVERIFY(holder.open());
            QSqlQuery query(holder);
            QVERIFY2(query.exec("BEGIN IMMEDIATE"), qPrintable(query.lastError().text()));
        } else if (kind_ == "newer") {
            QSqlDatabase newer = QSqlDatabase::addDatabase("QSQLITE", "newer");
            newer.setDatabaseName(journal_);
            QVERIFY(newer.open());
            QVERIFY(QSqlQuery(newer).exec("PRAGMA user_version=99"));
            newer.close();
        }
    }

    // A journal that failed to grow gives back what it took: the disk is
    // filled again, as other programs would.
    void Hold()
    {
        if (kind_ == "full")
            Apply();
    }

    // A newer version's journal stays as it is.
    void Clear()
    {
        QFile::remove(filler_);
        QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (QFileInfo::exists(journal_))
            QFile::setPermissions(journal_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (QSqlDatabase::contains("holder")) {
            QSqlDatabase holder = QSqlDatabase::database("holder");
            QSqlQuery(holder).exec("ROLLBACK");
            holder.close();
        }
    }

private:
    QString Folder() const { return QFileInfo(journal_).path(); }

    const QString kind_;
    const QString journal_;
    const QString filler_;
};

}   // namespace

class JournalFaultsTest : public ProgramTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void aStorageFault_data();
    void aStorageFault();
    void settingsInAReadOnlyFolderAreToldOfWithTheCause();
    void aJournalThatCannotBeWrittenIsShown_data();
    void aJournalThatCannotBeWrittenIsShown();

private:
    QString JournalFile() const { return userFolders().Data() + "/ladovik/journal.sqlite"; }
    int AnswerByKeys(int questions, bool missFirst = false);
    void ExpectNoBoxAndTheKeyboardInTheDrill();
    void StartSession();
};

void JournalFaultsTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("LADOVIK_LEARNER_FS"))
        QSKIP("runs through as-learner.sh, which gives it a file system of its own");
    QVERIFY2(geteuid() != 0, "file permissions must bind the learner");
}

// Answers as a learner at the piano row does, typing into whatever has the
// keyboard: a box that took it would swallow the keys. Returns the answers given.
int JournalFaultsTest::AnswerByKeys(int questions, bool missFirst)
{
    int answers = 0;
    for (int k = 0; k < questions; ++k) {
        for (const bool right : {!missFirst || k > 0, true}) {
            const int answer = right ? Form1->Question : (Form1->Question + 1) % 12;
            const QString letter = PianoKeyLetter(answer);
            clock().Advance(400);
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : Form1;
            QTest::keyClick(focus, letter[0].toLatin1());
            answers += 1;
            if (right)
                break;
        }
    }
    return answers;
}

void JournalFaultsTest::StartSession()
{
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    PoseOverC(false, 0);
}

void JournalFaultsTest::ExpectNoBoxAndTheKeyboardInTheDrill()
{
    QVERIFY(desktop().messages.isEmpty());
    QVERIFY(desktop().errors.isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == Form1);
}

void JournalFaultsTest::aStorageFault_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("atStart");   // else in the middle of a session
    QTest::addColumn<QString>("cause");   // in the mark and the message; empty: no fault is met
    QTest::addColumn<bool>("passes");   // else the answers after it are not written

    QTest::newRow("full disk at start") << "full" << true << "диск заполнен" << true;
    QTest::newRow("full disk mid-session") << "full" << false << "диск заполнен" << true;
    QTest::newRow("read-only file at start") << "read-only file" << true << "нет прав на запись в файл" << true;
    // The journal open before keeps being written: nothing is lost.
    QTest::newRow("read-only file mid-session") << "read-only file" << false << "" << true;
    QTest::newRow("read-only folder at start") << "read-only folder" << true << "нет прав на запись в папку" << true;
    QTest::newRow("read-only folder mid-session") << "read-only folder" << false << "" << true;
    QTest::newRow("locked at start") << "locked" << true << "занят другой программой" << true;
    QTest::newRow("locked mid-session") << "locked" << false << "занят другой программой" << true;
    QTest::newRow("newer version at start") << "newer" << true << "более новой версией" << false;
    QTest::newRow("newer version mid-session") << "newer" << false << "более новой версией" << false;
}

// The drill goes on with the keyboard, no box comes up during the session,
// the window shows the mark with the cause, the message comes once the session
// is over, and what was answered is in the journal, in order and grouped by
// question, once the fault passes.
void JournalFaultsTest::aStorageFault()
{
    QFETCH(QString, kind);
    QFETCH(bool, atStart);
    QFETCH(QString, cause);
    QFETCH(bool, passes);
    const QString path = JournalFile();
    Form3->CheckBox9->setChecked(true);
    StartSession();
    int written = AnswerByKeys(1);
    Form1->Button1->click();
    Restart();   // a journal of one session, its writer gone
    QCOMPARE(Number(path, "SELECT count(*) FROM answers"), qint64(written));

    FaultOnDisk fault(kind, path);
    if (atStart) {
        fault.Apply();
        Restart();
    }
    StartSession();
    int answered = 0;
    if (!atStart) {
        answered += AnswerByKeys(3);
        QTRY_COMPARE(Number(path, "SELECT count(*) FROM answers"), qint64(written + answered));
        fault.Apply();
    }
    const int beforeFault = written + answered;
    int questions = atStart ? 0 : 3;
    // A journal keeps some room of its own: the fault shows once it needs more.
    for (int k = 0; k < MostQuestionsToMeetAFault && !Form1->JournalMark->isVisible(); ++k) {
        answered += AnswerByKeys(1);
        questions += 1;
        if (!cause.isEmpty())
            QTest::qWait(50);
    }
    if (!cause.isEmpty()) {
        QTRY_VERIFY(Form1->JournalMark->isVisible());
        QVERIFY2(Form1->JournalMark->toolTip().contains(cause), qPrintable(Form1->JournalMark->toolTip()));
        QCOMPARE(Form1->JournalMark->accessibleName(), QString("Дневник не ведётся"));
        QVERIFY(Form1->JournalMark->accessibleDescription().contains(cause));
    }
    fault.Hold();
    answered += AnswerByKeys(3, true);   // a miss and its correction among them
    questions += 3;
    QTest::qWait(300);   // whatever the writer has to tell arrives meanwhile
    fault.Hold();
    ExpectNoBoxAndTheKeyboardInTheDrill();
    QCOMPARE(Form1->CorrectCount, questions);   // every key was judged

    Form1->Button1->click();
    if (!cause.isEmpty()) {
        QTRY_COMPARE(desktop().messages.size(), 1);
        QVERIFY2(desktop().messages[0].text.contains(cause), qPrintable(desktop().messages[0].text));
    }
    fault.Clear();
    if (passes) {
        const qint64 all = written + answered;
        QTRY_COMPARE_WITH_TIMEOUT(Number(path, "SELECT count(*) FROM answers"), all, 10000);
        QTRY_VERIFY(!Form1->JournalMark->isVisible());
        // In order, each question once, the session ended as it did.
        QCOMPARE(Number(path,
                        "SELECT count(*) FROM answers a JOIN answers b ON b.id = a.id + 1 "
                        "WHERE b.answered_utc_ms < a.answered_utc_ms"),
                 0);
        QCOMPARE(Number(path, "SELECT count(DISTINCT question_id) FROM answers WHERE session_id = 2"),
                 qint64(questions));
        QTRY_COMPARE(Number(path, "SELECT count(*) FROM sessions WHERE id = 2 AND ended_by = 'stop'"), 1);
        journal().Finish();
        QVERIFY(desktop().errors.isEmpty());
    } else {
        QCOMPARE(Number(path, "SELECT count(*) FROM answers"), qint64(beforeFault));
        QVERIFY(Form1->JournalMark->isVisible());
        journal().Finish();   // the program's end: one line with their number
        QCOMPARE(desktop().errors.size(), 1);
        const int unwritten = written + answered - beforeFault;
        QVERIFY2(desktop().errors[0].text.contains(QString::number(unwritten) + " ответ"),
                 qPrintable(desktop().errors[0].text));
        QVERIFY(!desktop().errors[0].text.contains('\n'));
    }
    QStringList told;
    for (const auto& message : desktop().messages)
        told << message.text;
    QVERIFY2(told.size() == (cause.isEmpty() ? 0 : 1), qPrintable(told.join("\n---\n")));
}

void JournalFaultsTest::settingsInAReadOnlyFolderAreToldOfWithTheCause()
{
    Form3->CheckBox9->setChecked(true);   // the settings are kept from now on
    const QString folder = userFolders().Config() + "/ladovik";
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    Form3->CheckBox6->setChecked(true);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(desktop().messages.size(), 1);
    QVERIFY2(desktop().messages[0].text.contains("нет прав на запись в папку настроек"),
             qPrintable(desktop().messages[0].text));
}

void JournalFaultsTest::aJournalThatCannotBeWrittenIsShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only file") << "read-only file"
                                    << "нет прав на запись в файл";
    // A reader of a live journal makes a file beside it, which a read-only
    // folder has no room for.
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "нет прав на запись в папку";
    QTest::newRow("newer version") << "newer"
                                   << "более новой версией";
}

// The history is shown whatever keeps it from being written; the window says
// why, and the journal cannot be cleared.
void JournalFaultsTest::aJournalThatCannotBeWrittenIsShown()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    const QString path = JournalFile();
    Form3->CheckBox9->setChecked(true);
    StartSession();
    AnswerByKeys(5, true);
    Form1->Button1->click();
    Restart();
    FaultOnDisk fault(kind, path);
    fault.Apply();

    Form1->JournalItem->trigger();
    ProgressWindow* window = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<ProgressWindow*>(shown); progress && progress->isVisible())
            window = progress;
    QVERIFY(window);
    window->PeriodBox->setCurrentIndex(int(Period::All));
    int questions = 0;
    for (int degree = 0; degree < PitchClassCount; ++degree)
        questions += window->DegreeTable->item(degree, 0)->text().toInt();
    QCOMPARE(questions, 5);
    QVERIFY(window->ReadOnlyLabel->isVisible());
    QVERIFY2(window->ReadOnlyLabel->text().contains(cause), qPrintable(window->ReadOnlyLabel->text()));
    QVERIFY(!window->ClearButton->isEnabled());
    QVERIFY(window->ClearButton->toolTip().contains(cause));
    window->close();
}

QTEST_MAIN(JournalFaultsTest)
#include "tst_journalfaults.moc"
