// SPDX-License-Identifier: GPL-3.0-or-later
// "Что спрашивать" in use: the degree boxes and their buttons, the questions a
// choice lets through the drill window, and missed questions coming back in a
// session driven by scripted draws.
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "support/DrillDriver.h"
#include "support/ProgramTest.h"

#include <QtTest>

#include <utility>

namespace {

QList<int> Checked()
{
    QList<int> degrees;
    const auto boxes = Form3->DegreeBoxes();
    for (int degree = 0; degree < boxes.size(); ++degree)
        if (boxes[degree]->isChecked())
            degrees << degree;
    return degrees;
}

const QList<int> AllTwelve{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const QList<int> Naturals{0, 2, 4, 5, 7, 9, 11};

// A note drill over C, its first question scripted: over C the right answer
// to question k is button k.
void StartOverC(int question)
{
    Form1->RadioGroup2->SetItemIndex(1);
    Form1->ComboBox1->SetItemIndex(0);
    ScriptNextDraws(5, question);
    Form1->Button1->click();
    QCOMPARE(Form1->Question, question);
}

// As the learner does without the mouse: the box focused, then Down until
// the item shows.
void ChooseByKeyboard(QComboBox* box, const QString& item)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int k = 0; k < box->count() && box->currentText() != item; ++k)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), item);
}

}   // namespace

class WhatToAskTest : public ProgramTest {
    Q_OBJECT

private slots:
    void degreeBoxes_data();
    void degreeBoxes();
    void onlyChosenDegreesAreAsked_data();
    void onlyChosenDegreesAreAsked();
    void aChangeCountsFromTheNextQuestion();
    void aMissedQuestionComesBackInTheWindow();
    void withTheOptionOffNothingIsQueued();

private:
    QList<int> AnswerRightAndCollect(int answers);
    QList<JudgedAnswer> judged_;
};

void WhatToAskTest::degreeBoxes_data()
{
    QTest::addColumn<QStringList>("clicks");   // a control, or "Лад: " and the item chosen
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<bool>("repeats");
    QTest::addColumn<QString>("mode");

    QTest::newRow("at the start: all twelve, no repeats, major") << QStringList{} << AllTwelve << false << "мажор";
    QTest::newRow("Ступени лада") << QStringList{"Button4"} << Naturals << false << "мажор";
    QTest::newRow("Все after Ступени лада") << QStringList{"Button4", "Button3"} << AllTwelve << false << "мажор";
    const std::pair<const char*, QList<int>> modes[] = {
        {"натуральный минор", {0, 2, 3, 5, 7, 8, 10}}, {"гармонический минор", {0, 2, 3, 5, 7, 8, 11}},
        {"дорийский", {0, 2, 3, 5, 7, 9, 10}},         {"фригийский", {0, 1, 3, 5, 7, 8, 10}},
        {"лидийский", {0, 2, 4, 6, 7, 9, 11}},         {"миксолидийский", {0, 2, 4, 5, 7, 9, 10}},
    };
    for (const auto& [mode, degrees] : modes)
        QTest::addRow("Ступени лада, %s", mode)
            << QStringList{QStringLiteral("Лад: ") + mode, "Button4"} << degrees << false << QString(mode);
    // The boxes say what is asked; another mode checks its degrees only when asked to.
    QTest::newRow("another mode after Ступени лада")
        << QStringList{"Button4", "Лад: дорийский"} << Naturals << false << "дорийский";
    QTest::newRow("По умолчанию brings major back")
        << QStringList{"Лад: фригийский", "Button4", "Button1"} << AllTwelve << false << "мажор";
    QTest::newRow("one box cleared") << QStringList{"DegreeBox6"} << QList<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}
                                     << false << "мажор";
    QTest::newRow("the last box cannot be cleared")
        << QStringList{"Button4",    "DegreeBox0", "DegreeBox2", "DegreeBox4",
                       "DegreeBox5", "DegreeBox7", "DegreeBox9", "DegreeBox11"}
        << QList<int>{11} << false << "мажор";
    QTest::newRow("the last box, then another checked and the last cleared")
        << QStringList{"Button4",    "DegreeBox0", "DegreeBox2", "DegreeBox4", "DegreeBox5",
                       "DegreeBox7", "DegreeBox9", "DegreeBox6", "DegreeBox11"}
        << QList<int>{6} << false << "мажор";
    QTest::newRow("Ступени лада from a single altered degree")
        << QStringList{"Button4",    "DegreeBox0", "DegreeBox2", "DegreeBox4",  "DegreeBox5",
                       "DegreeBox7", "DegreeBox9", "DegreeBox6", "DegreeBox11", "Button4"}
        << Naturals << false << "мажор";
    QTest::newRow("Повторять ошибки") << QStringList{"CheckBox10"} << AllTwelve << true << "мажор";
    QTest::newRow("По умолчанию brings all twelve back and clears the repeats")
        << QStringList{"Button4", "DegreeBox0", "CheckBox10", "Button1"} << AllTwelve << false << "мажор";
}

// By the mouse, on the dialog as the learner sees it.
void WhatToAskTest::degreeBoxes()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, checked);
    QFETCH(bool, repeats);
    QFETCH(QString, mode);

    Form3->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    for (const QString& name : clicks) {
        if (name.startsWith("Лад: ")) {
            ChooseByKeyboard(Form3->ComboBox2, name.mid(5));
            continue;
        }
        auto* control = Form3->findChild<QAbstractButton*>(name);
        QVERIFY2(control, qPrintable(name));
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    }
    QCOMPARE(Checked(), checked);
    QCOMPARE(Form3->RepeatsMistakes(), repeats);
    QCOMPARE(Form3->ComboBox2->currentText(), mode);
    QCOMPARE(Form3->ChosenScaleMode(), ScaleMode(Form3->ComboBox2->findText(mode)));
    Form3->close();
}

void WhatToAskTest::onlyChosenDegreesAreAsked_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<bool>("tonicDrawn");
    QTest::addColumn<QList<int>>("chosen");

    QTest::newRow("note drill, naturals") << true << false << Naturals;
    QTest::newRow("note drill, a single degree") << true << false << QList<int>{6};
    QTest::newRow("degree drill on D, 1 and 5") << false << false << QList<int>{0, 7};
    QTest::newRow("degree drill, drawn tonic, the altered degrees") << false << true << QList<int>{1, 3, 6, 8, 10};
}

QList<int> WhatToAskTest::AnswerRightAndCollect(int answers)
{
    QList<int> degrees;
    for (int k = 0; k <= answers; ++k) {
        degrees << DegreeOf(Form1->Mode(), Form1->ComboBox1->ItemIndex(), Form1->Question);
        if (k < answers)
            Press(RightAnswerToShownQuestion());
    }
    return degrees;
}

// Forty questions drawn by the desktop's own generator: every one, the first
// included, stands on a chosen degree over the tonic it is asked on.
void WhatToAskTest::onlyChosenDegreesAreAsked()
{
    QFETCH(bool, noteMode);
    QFETCH(bool, tonicDrawn);
    QFETCH(QList<int>, chosen);

    DegreeSet degrees;
    for (int degree : chosen)
        degrees.set(std::size_t(degree));
    Form3->ChooseDegrees(degrees);
    Form1->RadioGroup2->SetItemIndex(noteMode ? 1 : 0);
    Form1->RadioGroup1->SetItemIndex(tonicDrawn ? 1 : 0);
    Form1->ComboBox1->SetItemIndex(2);
    Form1->Button1->click();
    const QList<int> asked = AnswerRightAndCollect(40);
    for (int degree : asked)
        QVERIFY2(chosen.contains(degree), qPrintable(QString("degree %1 asked").arg(degree)));
    QCOMPARE(Form1->CorrectCount, 40);
}

void WhatToAskTest::aChangeCountsFromTheNextQuestion()
{
    StartOverC(3);
    Form3->Button4->click();   // 2#/3b, shown now, is no natural
    QCOMPARE(Form1->Question, 3);
    QVERIFY(Form1->Label7->text().endsWith("2#/3b = ?"));
    const QList<int> asked = AnswerRightAndCollect(20);
    for (int degree : asked.mid(1))
        QVERIFY(Naturals.contains(degree));
}

// A scripted note drill over C with the repeats on: the question missed comes
// back after the scripted wait, is marked as asked from the queue, and leaves
// after two right first answers.
void WhatToAskTest::aMissedQuestionComesBackInTheWindow()
{
    connect(Form1, &TForm1::AnswerJudged, this, [this](const JudgedAnswer& answer) { judged_ << answer; });
    Form3->CheckBox10->setChecked(true);
    StartOverC(7);
    ScriptNextDraws(0, 2);
    desktop().ScriptDraws({4 - 3});   // back after 4 others
    Press(6);   // wrong: 7 is queued
    QCOMPARE(Form1->Review.Entries().size(), std::size_t(1));
    ScriptNextDraws(0, 2);
    Press(7);   // the correction: 2 follows
    QCOMPARE(Form1->Question, 2);
    for (int question : {4, 9, 11, 5}) {
        ScriptNextDraws(0, question);
        Press(Form1->Question);
    }
    // Four others (2, 4, 9, 11) have been asked: 7 is due in place of the draw of 5.
    QCOMPARE(Form1->Question, 7);
    QVERIFY(Form1->Label7->text().endsWith(": 5 = ?"));
    QCOMPARE(judged_.size(), 6);
    QVERIFY(!judged_.last().fromReview);
    ScriptNextDraws(0, 1);
    desktop().ScriptDraws({3 - 3});   // right at the first try: once more after 3 others
    Press(7);
    QVERIFY(judged_.last().fromReview);
    QCOMPARE(judged_.last().item, 7);
    QCOMPARE(Form1->Review.Entries().front().rightsToGo, 1);
    for (int question : {3, 8, 10}) {
        ScriptNextDraws(0, question);
        Press(Form1->Question);
    }
    QCOMPARE(Form1->Question, 7);
    ScriptNextDraws(0, 2);
    Press(7);   // the second right: out of the queue
    QVERIFY(Form1->Review.Entries().empty());
    QCOMPARE(Form1->Question, 2);
    QVERIFY(desktop().script.empty());
}

void WhatToAskTest::withTheOptionOffNothingIsQueued()
{
    StartOverC(7);
    ScriptNextDraws(0, 2);
    Press(6);
    Press(7);
    QVERIFY(Form1->Review.Entries().empty());
    QVERIFY(desktop().script.empty());
}

QTEST_MAIN(WhatToAskTest)
#include "tst_whattoask.moc"
