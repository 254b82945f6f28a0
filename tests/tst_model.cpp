// A seeded random walk of user steps across all four windows, checked after
// every step against a plain reference model of the session. Set
// LADOVIK_MODEL_SEED to replay a failure and LADOVIK_MODEL_STEPS for its length.
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "platform/Tag.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WholeNumber.h"
#include "platform/WindowState.h"
#include "platform/Exception.h"
#include "support/ProgramFixture.h"
#include "tables/NameTables.h"

#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>

#include <optional>
#include <random>

namespace {

// What the program should look like, kept by the same steps in plain code.
struct Model {
    bool running = false;
    int correct = 0;
    int wrong = 0;
    qint64 seconds = 0;
    qint64 reminder = 0;
    int question = 0;
    int lastTonic = 0;
    int lastQuestion = 0;
    bool noteMode = true;
    bool randomTonic = false;
    QStringList tonicItems = BothNames;
    QString tonicText = "C";
    bool hidden = false;
    bool mark = false;
    bool checks[7] = {};   // CheckBox1..6 at 1..6
    QString limit = "1";
    QString period = "60";
    int tonicNotation = 2;
    int degreeOption = 1;
    int noteOption = 3;
    QString clock = "00:00";
    QString line = "_____";
    QString item = "_";
    QStringList statistics = {"0", "0", "0", "0"};
    int statisticsShown = 0;
    int errors = 0;
    std::optional<QString> lastTickFailure;

    int TonicIndex() const { return tonicItems.indexOf(tonicText); }
    int RightAnswer() const
    {
        const int tonic = TonicIndex();
        return noteMode ? (tonic + question) % 12 : ((question - tonic) % 12 + 12) % 12;
    }
};

QString TwoDigits(qint64 value)
{
    return value < 10 ? "0" + QString::number(value) : QString::number(value);
}

const QStringList EditTexts = {"1", "2", "0", "60", "3", "", " ", "abc", "-1", "+5", "007", "2147483647",
                               "2147483648", "99999999999999999999", QString(QChar(0x0663)), "1\n2"};
const QStringList TonicTexts = {"C", "D", "F#/Gb", "Bb", "G", "c", " D", "", "xyz", "A#", QString(300, u'я')};

class ModelRun {
public:
    explicit ModelRun(quint32 seed)
        : random_(seed)
    {
    }

    void Step(int kind);
    void Check(int step, int kind) const;
    QString Summary() const
    {
        return QString("%1 sessions, %2 right and %3 wrong answers, %4 ticks, %5 statistics shown, %6 errors reported")
            .arg(sessions_).arg(rights_).arg(wrongs_).arg(ticks_).arg(m_.statisticsShown).arg(m_.errors);
    }
    FakeDesktop* desktop = nullptr;
    ModalCloser* dialogs = nullptr;

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    int DrawOtherThan(int last, bool avoidSharpDegrees = false)
    {
        int value;
        do
            value = Pick(12);
        while (value == last || (avoidSharpDegrees && (value == 1 || value == 10)));
        return value;
    }

    void Start();
    void Stop(bool showStatistics);
    void Answer(bool right);
    void ClickItem(RadioGroup* group, int index);
    void Tick();
    void SetNotation(int notation);

    std::mt19937 random_;
    Model m_;
    int sessions_ = 0;
    int rights_ = 0;
    int wrongs_ = 0;
    int ticks_ = 0;
};

QString NextItem(const Model& m)
{
    if (m.noteMode) {
        const QString& degree = DegreeNames[m.question];
        return m.degreeOption == 1 && (m.question == 1 || m.question == 10) ? degree.mid(3, 2) : degree;
    }
    if (m.noteOption <= 2)
        return NoteNamesByNotation(m.noteOption)[m.question];
    if (QStringList{"F", "Bb", "Eb", "Ab", "Db"}.contains(m.tonicText))
        return FlatNames[m.question];
    if (QStringList{"G", "D", "A", "E", "B"}.contains(m.tonicText))
        return SharpNames[m.question];
    return BothNames[m.question];
}

void ModelRun::Start()
{
    const int tonic = DrawOtherThan(m_.lastTonic);
    const int question = DrawOtherThan(m_.lastQuestion, m_.degreeOption == 1);
    desktop->ScriptDraws({tonic, question});
    Form1->Button1->click();
    ++sessions_;
    m_.running = true;
    m_.seconds = m_.reminder = 0;
    m_.clock = "00:00";
    m_.lastTonic = tonic;
    m_.lastQuestion = question;
    if (m_.randomTonic)
        m_.tonicText = m_.tonicItems[tonic];
    m_.question = question;
    m_.item = m_.noteMode ? DegreeNames[question] : BothNames[question];
    m_.line = m_.tonicText + " : " + m_.item + " = ?";
}

void ModelRun::Stop(bool showStatistics)
{
    m_.statistics = {m_.clock, QString::number(m_.correct + m_.wrong), QString::number(m_.correct),
                     QString::number(m_.wrong)};
    m_.running = false;
    m_.clock = "00:00";
    m_.line = "_____";
    m_.item = "_";
    m_.correct = m_.wrong = 0;
    if (showStatistics)
        ++m_.statisticsShown;
}

void ModelRun::Answer(bool right)
{
    if (!m_.running || m_.hidden)
        return;
    const int tonic = m_.TonicIndex();
    int answer = tonic < 0 ? Pick(12) : m_.RightAnswer();
    if (tonic >= 0 && !right)
        answer = (answer + 1 + Pick(11)) % 12;
    if (tonic >= 0) {
        const int nextTonic = DrawOtherThan(m_.lastTonic);
        const int nextQuestion = DrawOtherThan(m_.lastQuestion);
        desktop->ScriptDraws({nextTonic, nextQuestion});
        m_.lastTonic = nextTonic;
        m_.lastQuestion = nextQuestion;
        ++(right ? rights_ : wrongs_);
        if (right) {
            ++m_.correct;
            if (m_.randomTonic)
                m_.tonicText = m_.tonicItems[nextTonic];
            m_.question = nextQuestion;
            m_.item = NextItem(m_);
            m_.line = m_.tonicText + " : " + m_.item + " = ?";
            if (m_.checks[5])
                m_.hidden = true;
        } else {
            ++m_.wrong;
            m_.mark = true;
        }
    }
    Form1->Keypad()[answer]->click();
}

void ModelRun::ClickItem(RadioGroup* group, int index)
{
    QTest::mouseClick(group->Items()[index], Qt::LeftButton, {}, QPoint(6, 9));
}

void ModelRun::SetNotation(int notation)
{
    Form3->RadioGroup1->SetItemIndex(notation);
    if (notation == m_.tonicNotation)
        return;
    m_.tonicNotation = notation;
    Stop(m_.checks[1]);
    m_.tonicItems = NoteNamesByNotation(notation);
    m_.tonicText = "C";
}

void ModelRun::Tick()
{
    if (!m_.running)
        return;
    emit Form1->Timer1->Tick();
    ++ticks_;
    m_.seconds += 1;
    m_.reminder += 1;
    const qint64 minutes = m_.seconds / 60;
    m_.clock = TwoDigits(minutes) + ":" + TwoDigits(m_.seconds - minutes * 60);
    auto fail = [this](const QString& text) {
        if (m_.lastTickFailure != text)
            ++m_.errors;
        m_.lastTickFailure = text;
    };
    auto convert = [](const QString& text, int& value) {
        try {
            value = StrToInt(text);
            return true;
        } catch (const EConvertError&) {
            return false;
        }
    };
    int value = 0;
    if (m_.checks[2] && !m_.limit.isEmpty()) {
        if (!convert(m_.limit, value))
            return fail(m_.limit);
        if (value == minutes) {
            Stop(m_.checks[1]);
            m_.hidden = false;
        }
    }
    if (m_.checks[3] && !m_.period.isEmpty()) {
        if (!convert(m_.period, value))
            return fail(m_.period);
        if (value == m_.reminder) {
            m_.reminder = 0;
            m_.hidden = false;
        }
    }
    m_.lastTickFailure.reset();
}

void ModelRun::Step(int kind)
{
    switch (kind) {
    case 0:   // Start or Stop
        if (m_.running)
            Form1->Button1->click(), Stop(m_.checks[1]);
        else
            Start();
        break;
    case 1:
    case 2:
    case 3:
        Answer(true);
        break;
    case 4:
    case 5:
        Answer(false);
        break;
    case 6:   // drill mode, by the user's click
        if (!m_.running && !m_.hidden) {
            const int index = Pick(2);
            ClickItem(Form1->RadioGroup2, index);
            m_.noteMode = index == 1;
        }
        break;
    case 7:   // tonic kind
        if (!m_.running && !m_.hidden) {
            const int index = Pick(2);
            ClickItem(Form1->RadioGroup1, index);
            m_.randomTonic = index == 1;
        }
        break;
    case 8:   // typing into the tonic box
        if (!m_.randomTonic && !m_.hidden) {
            const QString text = Pick(2) ? m_.tonicItems[Pick(12)] : TonicTexts[Pick(TonicTexts.size())];
            // A text that names an item, ignoring case, is that item at once,
            // whether or not the user then leaves the field.
            Form1->ComboBox1->lineEdit()->setText(text);
            if (Pick(2))
                emit Form1->ComboBox1->lineEdit()->editingFinished();
            m_.tonicText = text;
            for (const QString& tonic : m_.tonicItems)
                if (!text.isEmpty() && tonic.compare(text, Qt::CaseInsensitive) == 0)
                    m_.tonicText = tonic;
        }
        break;
    case 9: {   // a check box of the settings dialog
        const int box = 1 + Pick(6);
        if (box == 4 && !m_.checks[3])
            break;
        QCheckBox* boxes[] = {nullptr, Form3->CheckBox1, Form3->CheckBox2, Form3->CheckBox3,
                              Form3->CheckBox4, Form3->CheckBox5, Form3->CheckBox6};
        boxes[box]->click();
        m_.checks[box] = !m_.checks[box];
        if (box == 3)
            m_.checks[4] = false;
        break;
    }
    case 10:
        SetNotation(Pick(3));
        break;
    case 11:
        m_.degreeOption = Pick(2);
        Form3->RadioGroup2->SetItemIndex(m_.degreeOption);
        break;
    case 12:
        m_.noteOption = Pick(4);
        Form3->RadioGroup3->SetItemIndex(m_.noteOption);
        break;
    case 13:   // "По умолчанию"
        Form3->Button1->click();
        for (bool& check : m_.checks)
            check = false;
        if (m_.tonicNotation != 2) {
            m_.tonicNotation = 2;
            Stop(false);
            m_.tonicItems = BothNames;
            m_.tonicText = "C";
        }
        m_.degreeOption = 1;
        m_.noteOption = 3;
        break;
    case 14:
        m_.limit = EditTexts[Pick(EditTexts.size())];
        Form3->Edit1->setText(m_.limit);
        break;
    case 15:
        m_.period = EditTexts[Pick(EditTexts.size())];
        Form3->Edit2->setText(m_.period);
        break;
    case 16:
    case 17:
    case 18:
    case 19:
        Tick();
        break;
    case 20:   // the mark's timer
        if (Form1->Timer2->Enabled()) {
            emit Form1->Timer2->Tick();
            m_.mark = false;
        }
        break;
    case 21:
        if (!m_.hidden) {
            Form1->N4->trigger();
            m_.hidden = true;
        }
        break;
    case 22:
        if (m_.hidden) {
            if (Pick(2))
                Form1->N5->trigger();
            else
                emit Form1->TrayIcon1->Click();
            m_.hidden = false;
        }
        break;
    case 23:
        if (!m_.hidden) {
            QAction* commands[] = {Form1->N1, Form1->N2, Form1->N3};
            commands[Pick(3)]->trigger();
        }
        break;
    }
}

void ModelRun::Check(int step, int kind) const
{
    const QString where = QString("step %1 (kind %2): ").arg(step).arg(kind);
    auto expect = [&](bool condition, const char* what) {
        if (!condition)
            QTest::qFail(qPrintable(where + what), __FILE__, __LINE__);
        return condition;
    };
    bool ok = true;
    ok &= expect(Tag(Form1->Button1) == int(m_.running), "running flag");
    ok &= expect(Form1->Button1->text() == (m_.running ? "Stop" : "Start"), "Start/Stop caption");
    ok &= expect(Form1->Timer1->Enabled() == m_.running, "session clock on exactly while running");
    for (QPushButton* button : Form1->Keypad())
        ok &= expect(button->isEnabled() == m_.running, "keypad enabled exactly while running");
    ok &= expect(Form1->RadioGroup1->isEnabled() == !m_.running, "tonic kind locked while running");
    ok &= expect(Form1->RadioGroup2->isEnabled() == !m_.running, "drill kind locked while running");
    ok &= expect(Form1->Label5->text() == QString::number(Form1->CorrectCount), "right count shown");
    ok &= expect(Form1->Label6->text() == QString::number(Form1->WrongCount), "wrong count shown");
    ok &= expect(Form1->CorrectCount == m_.correct && Form1->WrongCount == m_.wrong, "counts");
    ok &= expect(Form1->Minutes == Form1->Seconds / 60, "minutes follow seconds");
    ok &= expect(Form1->Seconds == m_.seconds && Form1->ReminderSeconds == m_.reminder, "clock counters");
    ok &= expect(Form1->Label3->text() == m_.clock, "clock text");
    ok &= expect(Form3->CheckBox4->isEnabled() == Form3->CheckBox3->isChecked(), "signal follows the reminder");
    ok &= expect(Form1->TrayIcon1->Visible() == m_.hidden, "tray icon exactly while hidden");
    ok &= expect(IsShowing(*Form1) == !m_.hidden, "window showing exactly while not hidden");
    ok &= expect(Form1->ComboBox1->isEnabled() == !m_.randomTonic, "tonic box enabled exactly with a fixed tonic");
    ok &= expect(Form1->AskNote == (Form1->RadioGroup2->ItemIndex() != 0), "AskNote agrees with the drill kind");
    ok &= expect(Form1->AskNote == m_.noteMode, "drill kind");
    for (int index : {Form1->Question, Form1->LastTonicDraw, Form1->LastQuestionDraw})
        ok &= expect(index >= 0 && index < 12, "an index outside 0..11");
    ok &= expect(Form1->Question == m_.question, "question");
    ok &= expect(Form1->LastTonicDraw == m_.lastTonic && Form1->LastQuestionDraw == m_.lastQuestion, "last draws");
    ok &= expect(Form1->ComboBox1->currentText() == m_.tonicText, "tonic box text");
    ok &= expect(Form1->Label7->text() == m_.line, "question line");
    ok &= expect(Form1->Label10->text() == m_.item, "asked item");
    ok &= expect(Form1->Image1->isVisibleTo(Form1) == m_.mark, "wrong-answer mark");
    ok &= expect(Form1->Timer2->Enabled() == m_.mark, "mark timer on exactly while the mark shows");
    ok &= expect(StatisticsValues() == m_.statistics, "statistics dialog values");
    ok &= expect(dialogs->statistics.size() == m_.statisticsShown, "statistics shown when asked");
    ok &= expect(desktop->errors.size() == m_.errors, "conversion errors reported once each");
    for (const auto& error : desktop->errors)
        ok &= expect(error.text.contains("не целое число"), "an error other than a conversion error");
    if (!ok)
        qInfo() << "model" << m_.line << m_.item << m_.tonicText << m_.hidden << m_.running << "program" << Form1->TrayIcon1->Visible() << Form1->isMinimized() << Form1->isVisible() << Form1->Label7->text()
                << Form1->Label10->text() << Form1->ComboBox1->currentText();
}

} // namespace

class ModelTest : public QObject {
    Q_OBJECT

private slots:
    void randomWalkKeepsEveryPromise_data();
    void randomWalkKeepsEveryPromise();
};

void ModelTest::randomWalkKeepsEveryPromise_data()
{
    QTest::addColumn<bool>("notificationArea");
    QTest::newRow("desktop with a notification area") << true;
    QTest::newRow("desktop without one") << false;
}

void ModelTest::randomWalkKeepsEveryPromise()
{
    QFETCH(bool, notificationArea);
    bool seedGiven = false;
    const quint32 seed = qEnvironmentVariableIsSet("LADOVIK_MODEL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("LADOVIK_MODEL_SEED", &seedGiven))
                             : QRandomGenerator::global()->generate();
    const int steps = qEnvironmentVariableIsSet("LADOVIK_MODEL_STEPS") ? qEnvironmentVariableIntValue("LADOVIK_MODEL_STEPS")
                                                                        : 20000;
    qInfo("seed %u, %d steps (replay with LADOVIK_MODEL_SEED=%u)", seed, steps, seed);

    ProgramFixture program;
    program.desktop().notificationArea = notificationArea;
    ModalCloser dialogs;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));

    ModelRun run(seed);
    run.desktop = &program.desktop();
    run.dialogs = &dialogs;
    std::mt19937 kinds(seed ^ 0x9e3779b9u);
    // Weighted so that sessions run long enough to meet their limits and reminders.
    std::discrete_distribution<int> kind_of_step({1, 6, 6, 6, 3, 3, 1, 1, 2, 2, 1, 1, 1, 0.3, 1, 1, 8, 8, 8, 8, 2, 1, 2, 1});
    for (int step = 0; step < steps; ++step) {
        const int kind = kind_of_step(kinds);
        run.Step(kind);
        // Between two user actions the event loop runs: window-state echoes of
        // the platform arrive before the next action, as on a real desktop.
        QCoreApplication::processEvents();
        run.Check(step, kind);
        if (QTest::currentTestFailed())
            return;
    }
    qInfo() << run.Summary();
}

QTEST_MAIN(ModelTest)
#include "tst_model.moc"
