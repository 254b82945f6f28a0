// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"
#include "app/Exception.h"
#include "support/FakeDesktop.h"

#include <QtTest>

// Checks how failures thrown inside handlers reach the user: the message is punctuated, repeats
// from one source are held back, and the box appears only when posted events are delivered. A fake
// desktop records the boxes, so the tests count entries instead of opening windows.
class ErrorReportsTest : public QObject {
    Q_OBJECT

private slots:
    void exceptionTextGetsAFullStop_data();
    void exceptionTextGetsAFullStop();
    void handlerFailureIsReportedOncePerSourceUntilItRunsCleanly();
    void unknownThrowIsReportedWithAnEmptyMessage();
};

void ErrorReportsTest::exceptionTextGetsAFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("letter") << "boom"
                            << "boom.";
    QTest::newRow("full stop kept") << "boom."
                                    << "boom.";
    QTest::newRow("exclamation kept") << "boom!"
                                      << "boom!";
    // A closing quote does not count as end punctuation, so the full stop goes after it.
    QTest::newRow("closing quote") << "«x»"
                                   << "«x».";
}

void ErrorReportsTest::exceptionTextGetsAFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ExceptionText(message), shown);
}

// Repeats are judged by source and text together, and the steps build on each other: the running
// count of boxes shows which failure was reported.
void ErrorReportsTest::handlerFailureIsReportedOncePerSourceUntilItRunsCleanly()
{
    FakeDesktopScope desktop;
    QObject ticking;
    QObject other;
    // The text is captured by value, so the returned handler does not depend on the argument's
    // lifetime.
    auto fail = [](const QString& text) { return [text] { throw EConvertError(text); }; };
    // The box opens once the handler has returned.
    auto Run = [](QObject* source, const std::function<void()>& handler) {
        RunHandler(source, handler);
        QCoreApplication::sendPostedEvents();
    };

    Run(&ticking, fail("bad"));
    Run(&ticking, fail("bad"));
    Run(&ticking, fail("bad"));
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, QString("bad."));
    QCOMPARE(desktop->errors[0].title, ApplicationTitle());

    // The same text from another source is news, and so is a new text from the first source, even
    // with no clean run between.
    Run(&other, fail("bad"));
    QCOMPARE(desktop->errors.size(), 2);
    Run(&ticking, fail("worse"));
    QCOMPARE(desktop->errors.size(), 3);
    // A clean run forgets the last failure, so the same "worse" is reported again and the count
    // goes from 3 to 4.
    Run(&ticking, [] {});
    Run(&ticking, fail("worse"));
    QCOMPARE(desktop->errors.size(), 4);
}

void ErrorReportsTest::unknownThrowIsReportedWithAnEmptyMessage()
{
    FakeDesktopScope desktop;
    QObject source;
    RunHandler(&source, [] { throw 42; });
    // Nothing is shown while the handler is being run; the report waits for the posted events sent
    // next.
    QVERIFY(desktop->errors.isEmpty());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, QString());
}

QTEST_MAIN(ErrorReportsTest)
#include "tst_errorreports.moc"
