// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random walk of user steps across all four windows, with time passing
// on the test's clock between them, checked after every step against a plain
// reference model of the session. Set LADOVIK_MODEL_SEED to replay a failure
// and LADOVIK_MODEL_STEPS for its length.
#include "app/Exception.h"
#include "app/Tag.h"
#include "app/WholeNumber.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "drill/ReviewQueue.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "support/ManualClock.h"
#include "support/ProgramFixture.h"
#include "tables/NameTables.h"

#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr qint64 ClockPeriodMs = 1000;
constexpr qint64 MarkPeriodMs = 800;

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
    qint64 now = 0;   // on the test's clock
    qint64 nextTick = 0;   // of the session clock, while running
    qint64 markGoes = 0;   // while the mark shows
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
    DegreeSet degrees = AllDegrees();   // "Что спрашивать"
    bool repeats = false;   // "Повторять ошибки"
    std::vector<ReviewEntry> queue;
    bool firstTry = false;
    bool fromQueue = false;   // the question posed came from the review queue
    int scaleMode = 0;   // "Лад", an item of ScaleModes
    bool ear = false;   // "На слух": the question is played
    bool cadence = false;   // "Перед вопросом": the cadence, else the tonic
    bool posedCadence = false;   // as it was when the question was posed
    int posedMode = 0;

    int TonicIndex() const { return tonicItems.indexOf(tonicText); }
    DrillMode Mode() const { return noteMode ? DrillMode::Note : DrillMode::Degree; }
    // May `question` be asked on `tonic` (-1: the box names none) with the degrees chosen?
    bool Allowed(int tonic, int question) const
    {
        if (!noteMode && tonic < 0)
            return true;
        return degrees.test(std::size_t(noteMode ? question : ((question - tonic) % 12 + 12) % 12));
    }
    int RightAnswer() const
    {
        const int tonic = TonicIndex();
        return noteMode ? (tonic + question) % 12 : ((question - tonic) % 12 + 12) % 12;
    }
};

// "Лад": each mode and the degrees "Ступени лада" checks in it. Whatever the
// mode, nothing else the model knows changes: the draws, the questions, the
// counts and the keypad's notes stay as they always were.
const std::pair<QString, std::vector<int>> ScaleModes[] = {
    {"мажор", {0, 2, 4, 5, 7, 9, 11}},
    {"натуральный минор", {0, 2, 3, 5, 7, 8, 10}},
    {"гармонический минор", {0, 2, 3, 5, 7, 8, 11}},
    {"дорийский", {0, 2, 3, 5, 7, 9, 10}},
    {"фригийский", {0, 1, 3, 5, 7, 8, 10}},
    {"лидийский", {0, 2, 4, 6, 7, 9, 11}},
    {"миксолидийский", {0, 2, 4, 5, 7, 9, 10}},
};

// The keypad's file of a note: c1.wav, c_1.wav (C#) … b1.wav.
QString KeySoundFile(int note)
{
    return "Sounds/" + SharpNames[note].toLower().replace('#', '_') + "1.wav";
}

// The cadence in major, I–IV–V–I, in every key from C to B: the chords the
// drill played before it had modes, which "мажор" keeps note for note.
const int MajorCadences[12][4][4] = {
    {{48, 55, 60, 64}, {41, 57, 60, 65}, {43, 55, 59, 62}, {48, 55, 60, 64}},
    {{49, 56, 61, 65}, {42, 58, 61, 66}, {44, 56, 60, 63}, {49, 56, 61, 65}},
    {{50, 57, 62, 66}, {43, 59, 62, 67}, {45, 57, 61, 64}, {50, 57, 62, 66}},
    {{51, 55, 58, 63}, {44, 56, 60, 63}, {46, 53, 58, 62}, {51, 55, 58, 63}},
    {{52, 56, 59, 64}, {45, 57, 61, 64}, {47, 54, 59, 63}, {52, 56, 59, 64}},
    {{41, 57, 60, 65}, {46, 58, 62, 65}, {48, 55, 60, 64}, {41, 57, 60, 65}},
    {{42, 58, 61, 66}, {47, 59, 63, 66}, {49, 56, 61, 65}, {42, 58, 61, 66}},
    {{43, 55, 59, 62}, {48, 55, 60, 64}, {50, 54, 57, 62}, {43, 55, 59, 62}},
    {{44, 56, 60, 63}, {49, 56, 61, 65}, {51, 55, 58, 63}, {44, 56, 60, 63}},
    {{45, 57, 61, 64}, {50, 57, 62, 66}, {52, 56, 59, 64}, {45, 57, 61, 64}},
    {{46, 58, 62, 65}, {51, 58, 63, 67}, {41, 57, 60, 65}, {46, 58, 62, 65}},
    {{47, 59, 63, 66}, {52, 59, 64, 68}, {42, 58, 61, 66}, {47, 59, 63, 66}},
};

// The ear mode's own file of a chord.
QString ChordFile(const int (&notes)[4])
{
    return QString("EarSounds/chord-%1-%2-%3-%4.wav").arg(notes[0]).arg(notes[1]).arg(notes[2]).arg(notes[3]);
}

// A played note from middle C up: the keypad's file within its octave, else the ear mode's.
QString NoteFile(int midi)
{
    return midi < 72 ? KeySoundFile(midi - 60) : QString("EarSounds/note%1.wav").arg(midi);
}

// Whether a sound played (a path) is the file expected; "EarSounds/chord-*"
// stands for any chord, for the modes' cadences, which the rules' own tables
// hold.
bool SoundIs(const QString& played, const QString& expected)
{
    if (expected.endsWith('*'))
        return played.contains("/" + expected.chopped(1));
    return played == expected || played.endsWith("/" + expected);
}

// Whether a phrase as played ("<ms> <path>") is the one expected ("<ms> <file>").
bool SamePhrase(const QStringList& played, const QStringList& expected)
{
    if (played.size() != expected.size())
        return false;
    for (qsizetype k = 0; k < played.size(); ++k)
        if (played[k].section(' ', 0, 0) != expected[k].section(' ', 0, 0)
            || !SoundIs(played[k].section(' ', 1), expected[k].section(' ', 1)))
            return false;
    return true;
}

QString TwoDigits(qint64 value)
{
    return value < 10 ? "0" + QString::number(value) : QString::number(value);
}

const QStringList EditTexts = {"1",
                               "2",
                               "0",
                               "60",
                               "3",
                               "",
                               " ",
                               "abc",
                               "-1",
                               "+5",
                               "007",
                               "2147483647",
                               "2147483648",
                               "99999999999999999999",
                               QString(QChar(0x0663)),
                               "1\n2"};
const QStringList TonicTexts = {"C", "D", "F#/Gb", "Bb", "G", "c", " D", "", "xyz", "A#", QString(300, u'я')};

enum class StepKind {
    StartOrStop,
    RightAnswer,
    WrongAnswer,
    DrillKind,
    TonicKind,
    TonicText,
    SettingsCheckBox,
    TonicNotation,
    DegreeChoice,
    ScaleModeChoice,
    EarOption,
    RepeatMistakes,
    DegreeSpelling,
    NoteNotation,
    Defaults,
    TimeLimitText,
    ReminderText,
    Moment,
    Second,
    Seconds,
    HideToTray,
    BackFromTray,
    MenuCommand,
};

class ModelRun {
public:
    ModelRun(quint32 seed, FakeDesktop& desktop, ManualClock& clock, const ModalCloser& dialogs)
        : random_(seed)
        , desktop_(desktop)
        , clock_(clock)
        , dialogs_(dialogs)
    {
    }

    void Step(StepKind kind);
    void Check(int step, StepKind kind) const;
    QString Summary() const
    {
        return QString("%1 sessions, %2 right and %3 wrong answers, %4 ticks in %5 s, %6 statistics shown, "
                       "%7 errors reported, %8 questions back from the review queue, %9 questions played")
            .arg(sessions_)
            .arg(rights_)
            .arg(wrongs_)
            .arg(ticks_)
            .arg(m_.now / 1000)
            .arg(m_.statisticsShown)
            .arg(m_.errors)
            .arg(returns_)
            .arg(phrasesHeard_);
    }

    // The steps, one for each kind.
    void StartOrStop();
    void RightAnswer() { Answer(true); }
    void WrongAnswer() { Answer(false); }
    void ChooseDrillKind();
    void ChooseTonicKind();
    void TypeTonic();
    void ClickSettingsCheckBox();
    void ChooseTonicNotation() { SetNotation(Pick(3)); }
    void ChooseDegrees();
    void ChooseScaleMode();
    void ChooseEarOption();
    void SwitchRepeats();
    void ChooseDegreeSpelling();
    void ChooseNoteNotation();
    void RestoreDefaults();
    void TypeTimeLimit();
    void TypeReminderPeriod();
    void WaitAMoment() { LetTimePass(1 + Pick(999)); }
    void WaitASecond() { LetTimePass(ClockPeriodMs); }
    void WaitSeconds() { LetTimePass(1 + Pick(10000)); }
    void HideToTray();
    void BringBackFromTray();
    void OpenMenuCommand();

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    int DrawOtherThan(int last, int posed = -1)
    {
        int value;
        do
            value = Pick(12);
        while (value == last || value == posed);
        return value;
    }

    int PickOf(const std::vector<int>& values) { return values[std::size_t(Pick(int(values.size())))]; }
    std::vector<int> Questions(int tonic, const std::function<bool(int)>& rule) const;
    std::vector<int> FirstKept(int tonic, std::initializer_list<std::function<bool(int)>> rules) const;
    void ScriptQuestion(int tonic, int lastQuestion, int posed, bool first, std::vector<int>& script, int& question);
    std::optional<ReviewEntry> Due(bool first) const;
    void Pose(int tonic, int question, bool fromQueue = false);
    void FirstAnswer(int tonic, bool right, std::vector<int>& script);

    void Start();
    void Stop(bool showStatistics);
    void Answer(bool right);
    void ClickItem(RadioGroup* group, int index);
    void LetTimePass(qint64 ms);
    void Tick();
    void SetNotation(int notation);
    void ExpectQuestionPlayed(int startMs);
    void CheckPhrases();

    std::mt19937 random_;
    FakeDesktop& desktop_;
    ManualClock& clock_;
    const ModalCloser& dialogs_;
    Model m_;
    int sessions_ = 0;
    int rights_ = 0;
    int wrongs_ = 0;
    int ticks_ = 0;
    int returns_ = 0;
    QString soundFault_;   // what a press played that it should not have
    QStringList expectedPhrases_;   // the step's questions to be played, "<ms> <file>" joined by ", "
    qsizetype phrasesSeen_ = 0;   // of the desktop's
    int phrasesHeard_ = 0;
    QString phraseFault_;   // the first phrase played that was not the one expected
};

struct StepKindEntry {
    StepKind kind;
    const char* name;
    double weight;
    void (ModelRun::*step)();
};

// Weighted so that sessions run long enough to meet their limits and reminders,
// and that answers often come less than the mark's period apart.
constexpr StepKindEntry StepKinds[] = {
    {StepKind::StartOrStop, "start or stop", 1, &ModelRun::StartOrStop},
    {StepKind::RightAnswer, "right answer", 18, &ModelRun::RightAnswer},
    {StepKind::WrongAnswer, "wrong answer", 6, &ModelRun::WrongAnswer},
    {StepKind::DrillKind, "drill kind", 1, &ModelRun::ChooseDrillKind},
    {StepKind::TonicKind, "tonic kind", 1, &ModelRun::ChooseTonicKind},
    {StepKind::TonicText, "tonic typed", 2, &ModelRun::TypeTonic},
    {StepKind::SettingsCheckBox, "settings check box", 2, &ModelRun::ClickSettingsCheckBox},
    {StepKind::TonicNotation, "tonic notation", 1, &ModelRun::ChooseTonicNotation},
    {StepKind::DegreeChoice, "degrees asked", 1.5, &ModelRun::ChooseDegrees},
    {StepKind::ScaleModeChoice, "mode", 0.5, &ModelRun::ChooseScaleMode},
    {StepKind::EarOption, "ear mode or what comes before the question", 0.5, &ModelRun::ChooseEarOption},
    {StepKind::RepeatMistakes, "repeat mistakes", 0.5, &ModelRun::SwitchRepeats},
    {StepKind::DegreeSpelling, "degree spelling", 1, &ModelRun::ChooseDegreeSpelling},
    {StepKind::NoteNotation, "note notation", 1, &ModelRun::ChooseNoteNotation},
    {StepKind::Defaults, "defaults", 0.3, &ModelRun::RestoreDefaults},
    {StepKind::TimeLimitText, "time limit typed", 1, &ModelRun::TypeTimeLimit},
    {StepKind::ReminderText, "reminder period typed", 1, &ModelRun::TypeReminderPeriod},
    {StepKind::Moment, "a moment passes", 16, &ModelRun::WaitAMoment},
    {StepKind::Second, "a second passes", 20, &ModelRun::WaitASecond},
    {StepKind::Seconds, "seconds pass", 2, &ModelRun::WaitSeconds},
    {StepKind::HideToTray, "hide to the tray", 1, &ModelRun::HideToTray},
    {StepKind::BackFromTray, "back from the tray", 2, &ModelRun::BringBackFromTray},
    {StepKind::MenuCommand, "menu command", 1, &ModelRun::OpenMenuCommand},
};

constexpr bool StepKindsInOrder()
{
    for (std::size_t i = 0; i < std::size(StepKinds); ++i)
        if (std::size_t(StepKinds[i].kind) != i)
            return false;
    return true;
}
static_assert(StepKindsInOrder(), "StepKinds lists every kind once, in the order of the enum");

const StepKindEntry& EntryOf(StepKind kind)
{
    return StepKinds[std::size_t(kind)];
}

QString NextItem(const Model& m)
{
    if (m.noteMode) {
        const QString& degree = DegreeNames[m.question];
        return m.degreeOption == 1 && (m.question == 1 || m.question == 10) ? degree.mid(3, 2) : degree;
    }
    if (m.noteOption <= 2)
        return NoteNamesByNotation(NoteNotation(m.noteOption))[m.question];
    if (QStringList{"F", "Bb", "Eb", "Ab", "Db"}.contains(m.tonicText))
        return FlatNames[m.question];
    if (QStringList{"G", "D", "A", "E", "B"}.contains(m.tonicText))
        return SharpNames[m.question];
    return BothNames[m.question];
}

void ModelRun::Step(StepKind kind)
{
    (this->*EntryOf(kind).step)();
    CheckPhrases();
}

// The ear mode plays a question into a window in view, over a tonic the box
// names: the tonic's note, or the cadence chosen when it was posed, then the
// asked note at or above the tonic within the octave, 0.7 s later.
void ModelRun::ExpectQuestionPlayed(int startMs)
{
    const int tonic = m_.TonicIndex();
    if (!m_.ear || !m_.running || m_.hidden || tonic < 0)
        return;
    const int degree = m_.noteMode ? m_.question : ((m_.question - tonic) % 12 + 12) % 12;
    QStringList sounds;
    int at = startMs;
    if (!m_.posedCadence) {
        sounds << QString("%1 %2").arg(at).arg(KeySoundFile(tonic));
    } else if (m_.posedMode == 0) {
        for (const auto& chord : MajorCadences[tonic])
            sounds << QString("%1 %2").arg(at).arg(ChordFile(chord)), at += 600;
        at -= 600;
    } else {
        // The modes' cadences have three chords, the minor ones four.
        const int chords = m_.posedMode <= 2 ? 4 : 3;
        for (int k = 0; k < chords; ++k)
            sounds << QString("%1 EarSounds/chord-*").arg(at), at += 600;
        at -= 600;
    }
    sounds << QString("%1 %2").arg(at + 700).arg(NoteFile(60 + tonic + degree));
    expectedPhrases_ << sounds.join(", ");
}

// The phrases handed to the desktop during the step, the empty ones that
// silence left out, against those expected.
void ModelRun::CheckPhrases()
{
    QStringList played;
    for (; phrasesSeen_ < desktop_.phrases.size(); ++phrasesSeen_) {
        QStringList sounds;
        for (const TimedSound& sound : desktop_.phrases[phrasesSeen_])
            sounds << QString("%1 %2").arg(sound.atMs).arg(sound.file);
        if (!sounds.isEmpty())
            played << sounds.join(", ");
    }
    bool same = played.size() == expectedPhrases_.size();
    for (qsizetype k = 0; same && k < played.size(); ++k)
        same = SamePhrase(played[k].split(", "), expectedPhrases_[k].split(", "));
    if (!same && phraseFault_.isEmpty())
        phraseFault_
            = QString("played \"%1\" where \"%2\" was due").arg(played.join(" | "), expectedPhrases_.join(" | "));
    phrasesHeard_ += int(played.size());
    expectedPhrases_.clear();
}

// The questions a draw may settle on over `tonic`: those on a chosen degree
// that keep `rule`, or, where none can, those on a chosen degree.
std::vector<int> ModelRun::Questions(int tonic, const std::function<bool(int)>& rule) const
{
    std::vector<int> allowed;
    std::vector<int> keeping;
    for (int question = 0; question < 12; ++question) {
        if (!m_.Allowed(tonic, question))
            continue;
        allowed.push_back(question);
        if (rule(question))
            keeping.push_back(question);
    }
    return keeping.empty() ? allowed : keeping;
}

// The question draws for the program to settle on: one number where the rules
// agree, else one for each of its two redraws.
// The questions on a chosen degree that keep the first of the rules any of them keeps.
std::vector<int> ModelRun::FirstKept(int tonic, std::initializer_list<std::function<bool(int)>> rules) const
{
    for (const std::function<bool(int)>& rule : rules) {
        std::vector<int> keeping;
        for (int question = 0; question < 12; ++question)
            if (m_.Allowed(tonic, question) && rule(question))
                keeping.push_back(question);
        if (!keeping.empty())
            return keeping;
    }
    return Questions(tonic, [](int) { return true; });
}

// A question differs from the last draw and from the item still posed (none
// at a session's start), or, where the chosen degrees do not allow both, from
// the item posed, else from the last draw.
void ModelRun::ScriptQuestion(int tonic, int lastQuestion, int posed, bool first, std::vector<int>& script,
                              int& question)
{
    const auto differs = FirstKept(tonic,
                                   {[&](int q) { return q != lastQuestion && q != posed; },
                                    [&](int q) { return q != posed; }, [&](int q) { return q != lastQuestion; }});
    if (!first || m_.degreeOption != 1) {
        question = PickOf(differs);
        script.push_back(question);
        return;
    }
    const auto plain = Questions(tonic, [](int q) { return q != 1 && q != 10; });
    std::vector<int> both;
    for (int q : differs)
        if (std::find(plain.begin(), plain.end(), q) != plain.end())
            both.push_back(q);
    if (!both.empty()) {
        question = PickOf(both);
        script.push_back(question);
        return;
    }
    script.push_back(PickOf(differs));
    question = PickOf(plain);
    script.push_back(question);
}

// The queued question the program is to ask in place of the draw.
std::optional<ReviewEntry> ModelRun::Due(bool first) const
{
    if (!m_.repeats || (!first && m_.fromQueue))
        return std::nullopt;
    std::optional<ReviewEntry> chosen;
    for (const ReviewEntry& entry : m_.queue) {
        const AskedQuestion& q = entry.question;
        const bool fits = q.mode == m_.Mode() && (m_.randomTonic || q.tonic == m_.TonicIndex())
            && m_.Allowed(q.tonic, q.item) && q.item != m_.question && !(m_.randomTonic && q.tonic == m_.TonicIndex())
            && !(first && m_.degreeOption == 1 && (q.item == 1 || q.item == 10));
        if (entry.othersToWait <= 0 && fits && (!chosen || entry.othersToWait < chosen->othersToWait))
            chosen = entry;
    }
    return chosen;
}

void ModelRun::Pose(int tonic, int question, bool fromQueue)
{
    returns_ += fromQueue;
    m_.fromQueue = fromQueue;
    if (m_.randomTonic)
        m_.tonicText = m_.tonicItems[tonic];
    m_.question = question;
    m_.firstTry = true;
    m_.posedCadence = m_.cadence;
    m_.posedMode = m_.scaleMode;
    if (!m_.repeats)
        return;
    const AskedQuestion posed{m_.TonicIndex(), m_.Mode(), question};
    for (ReviewEntry& entry : m_.queue)
        if (!(entry.question == posed) && entry.question.mode == posed.mode
            && (m_.randomTonic || entry.question.tonic == posed.tonic))
            --entry.othersToWait;
}

void ModelRun::FirstAnswer(int tonic, bool right, std::vector<int>& script)
{
    if (!m_.firstTry || !m_.repeats)
        return;
    const AskedQuestion answered{tonic, m_.Mode(), m_.question};
    auto found = std::find_if(m_.queue.begin(), m_.queue.end(),
                              [&](const ReviewEntry& entry) { return entry.question == answered; });
    if (right && found == m_.queue.end())
        return;
    if (right && --found->rightsToGo == 0) {
        m_.queue.erase(found);
        return;
    }
    const int wait = Pick(4);
    script.push_back(wait);
    if (right) {
        found->othersToWait = 3 + wait;
    } else if (found == m_.queue.end()) {
        m_.queue.push_back({answered, 3 + wait, 2});
    } else {
        *found = {answered, 3 + wait, 2};
    }
}

void ModelRun::Start()
{
    const int tonic = DrawOtherThan(m_.lastTonic);
    std::vector<int> script{tonic};
    int question = 0;
    ScriptQuestion(m_.randomTonic ? tonic : m_.TonicIndex(), m_.lastQuestion, -1, true, script, question);
    for (int draw : script)
        desktop_.ScriptDraws({draw});
    Form1->Button1->click();
    ++sessions_;
    m_.running = true;
    m_.nextTick = m_.now + ClockPeriodMs;
    m_.seconds = m_.reminder = 0;
    m_.clock = "00:00";
    m_.lastTonic = tonic;
    m_.lastQuestion = question;
    if (const std::optional<ReviewEntry> due = Due(true)) {
        m_.lastTonic = due->question.tonic;
        m_.lastQuestion = due->question.item;
        Pose(due->question.tonic, due->question.item, true);
    } else {
        Pose(tonic, question);
    }
    m_.item = m_.noteMode ? DegreeNames[m_.question] : BothNames[m_.question];
    m_.line = m_.tonicText + " : " + m_.item + " = ?";
    ExpectQuestionPlayed(0);
}

void ModelRun::Stop(bool showStatistics)
{
    m_.statistics
        = {m_.clock, QString::number(m_.correct + m_.wrong), QString::number(m_.correct), QString::number(m_.wrong)};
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
        const int nextTonic = DrawOtherThan(m_.lastTonic, m_.randomTonic ? tonic : -1);
        std::vector<int> script{nextTonic};
        int nextQuestion = 0;
        ScriptQuestion(m_.randomTonic ? nextTonic : tonic, m_.lastQuestion, m_.question, false, script, nextQuestion);
        FirstAnswer(tonic, right, script);
        m_.firstTry = false;
        for (int draw : script)
            desktop_.ScriptDraws({draw});
        m_.lastTonic = nextTonic;
        m_.lastQuestion = nextQuestion;
        ++(right ? rights_ : wrongs_);
        if (right) {
            ++m_.correct;
            if (const std::optional<ReviewEntry> due = Due(false)) {
                m_.lastTonic = due->question.tonic;
                m_.lastQuestion = due->question.item;
                Pose(due->question.tonic, due->question.item, true);
            } else {
                Pose(nextTonic, nextQuestion);
            }
            m_.item = NextItem(m_);
            m_.line = m_.tonicText + " : " + m_.item + " = ?";
            if (m_.checks[5])
                m_.hidden = true;
            // After the keypad's own note, if it sounds, a second clear of it.
            ExpectQuestionPlayed(m_.checks[6] ? 1000 : 0);
        } else {
            ++m_.wrong;
            // A second wrong answer leaves the mark's period running.
            if (!m_.mark)
                m_.markGoes = m_.now + MarkPeriodMs;
            m_.mark = true;
        }
    }
    // The sounds a press plays at once: the alert where the tonic box names
    // no tonic, the next question's first sound where it is played without
    // waiting, the keypad's note where its sounds are on, and nothing else.
    QStringList expected;
    if (tonic < 0)
        expected << FakeDesktop::AlertSound;
    if (right && !expectedPhrases_.isEmpty())
        for (const QString& sound : expectedPhrases_.back().split(", "))
            if (sound.startsWith("0 "))
                expected << sound.mid(2);
    // With the question played, a degree's button sounds its note in the key.
    if (m_.checks[6])
        expected << (!m_.noteMode && m_.ear && tonic >= 0 ? NoteFile(60 + tonic + answer) : KeySoundFile(answer));
    const qsizetype before = desktop_.sounds.size();
    Form1->Keypad()[answer]->click();
    const QStringList played = desktop_.sounds.mid(before);
    bool asExpected = played.size() == expected.size();
    for (qsizetype k = 0; asExpected && k < played.size(); ++k)
        asExpected = SoundIs(played[k], expected[k]);
    if (!asExpected)
        soundFault_ = QString("pressing %1 played \"%2\"").arg(answer).arg(played.join(", "));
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
    m_.tonicItems = NoteNamesByNotation(NoteNotation(notation));
    m_.tonicText = "C";
}

// The session clock's ticks and the mark's end, in the order they fall due on
// the way; the two do not touch each other's state, so a tie may go either way.
void ModelRun::LetTimePass(qint64 ms)
{
    clock_.Advance(ms);
    const qint64 until = m_.now + ms;
    for (;;) {
        const bool tickDue = m_.running && m_.nextTick <= until;
        const bool markDue = m_.mark && m_.markGoes <= until;
        if (tickDue && (!markDue || m_.nextTick <= m_.markGoes)) {
            m_.now = m_.nextTick;
            m_.nextTick += ClockPeriodMs;
            Tick();
        } else if (markDue) {
            m_.now = m_.markGoes;
            m_.mark = false;
        } else {
            break;
        }
    }
    m_.now = until;
}

void ModelRun::Tick()
{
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
            const bool comesBack = m_.hidden;
            m_.reminder = 0;
            m_.hidden = false;
            // After the reminder's signal, if it sounds.
            if (comesBack)
                ExpectQuestionPlayed(m_.checks[4] ? 700 : 0);
        }
    }
    m_.lastTickFailure.reset();
}

void ModelRun::StartOrStop()
{
    if (m_.running) {
        Form1->Button1->click();
        Stop(m_.checks[1]);
    } else {
        Start();
    }
}

// By the user's click, as the controls are locked while a session runs.
void ModelRun::ChooseDrillKind()
{
    if (m_.running || m_.hidden)
        return;
    const int index = Pick(2);
    ClickItem(Form1->RadioGroup2, index);
    m_.noteMode = index == 1;
}

void ModelRun::ChooseTonicKind()
{
    if (m_.running || m_.hidden)
        return;
    const int index = Pick(2);
    ClickItem(Form1->RadioGroup1, index);
    m_.randomTonic = index == 1;
}

void ModelRun::TypeTonic()
{
    if (m_.randomTonic || m_.hidden)
        return;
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

void ModelRun::ClickSettingsCheckBox()
{
    const int box = 1 + Pick(6);
    if (box == 4 && !m_.checks[3])
        return;
    QCheckBox* boxes[] = {nullptr,          Form3->CheckBox1, Form3->CheckBox2, Form3->CheckBox3,
                          Form3->CheckBox4, Form3->CheckBox5, Form3->CheckBox6};
    boxes[box]->click();
    m_.checks[box] = !m_.checks[box];
    if (box == 3)
        m_.checks[4] = false;
}

// A degree box clicked, or "Все", or "Ступени лада"; the last box checked stays.
void ModelRun::ChooseDegrees()
{
    const int choice = Pick(14);
    if (choice == 12) {
        Form3->Button3->click();
        m_.degrees = AllDegrees();
    } else if (choice == 13) {
        Form3->Button4->click();
        m_.degrees.reset();
        for (const int degree : ScaleModes[m_.scaleMode].second)
            m_.degrees.set(std::size_t(degree));
    } else {
        Form3->DegreeBoxes()[choice]->click();
        if (!(m_.degrees.test(std::size_t(choice)) && m_.degrees.count() == 1))
            m_.degrees.flip(std::size_t(choice));
    }
}

void ModelRun::ChooseScaleMode()
{
    m_.scaleMode = Pick(int(std::size(ScaleModes)));
    Form3->ComboBox2->setCurrentIndex(Form3->ComboBox2->findText(ScaleModes[m_.scaleMode].first));
}

// "На слух" switched, or, while it is on, the tonic or the cadence chosen to
// come before the question.
void ModelRun::ChooseEarOption()
{
    const int choice = Pick(3);
    if (choice == 0) {
        Form3->CheckBox7->click();
        m_.ear = !m_.ear;
    } else if (m_.ear) {
        ClickItem(Form3->RadioGroup4, choice - 1);
        m_.cadence = choice == 2;
    }
}

void ModelRun::SwitchRepeats()
{
    Form3->CheckBox10->click();
    m_.repeats = !m_.repeats;
}

void ModelRun::ChooseDegreeSpelling()
{
    m_.degreeOption = Pick(2);
    Form3->RadioGroup2->SetItemIndex(m_.degreeOption);
}

void ModelRun::ChooseNoteNotation()
{
    m_.noteOption = Pick(4);
    Form3->RadioGroup3->SetItemIndex(m_.noteOption);
}

// "По умолчанию"
void ModelRun::RestoreDefaults()
{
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
    m_.degrees = AllDegrees();
    m_.scaleMode = 0;
    m_.repeats = false;
    m_.ear = m_.cadence = false;
}

void ModelRun::TypeTimeLimit()
{
    m_.limit = EditTexts[Pick(EditTexts.size())];
    Form3->Edit1->setText(m_.limit);
}

void ModelRun::TypeReminderPeriod()
{
    m_.period = EditTexts[Pick(EditTexts.size())];
    Form3->Edit2->setText(m_.period);
}

void ModelRun::HideToTray()
{
    if (m_.hidden)
        return;
    Form1->N4->trigger();
    m_.hidden = true;
}

void ModelRun::BringBackFromTray()
{
    if (!m_.hidden)
        return;
    if (Pick(2))
        Form1->N5->trigger();
    else
        emit Form1->TrayIcon1->Click();
    m_.hidden = false;
    ExpectQuestionPlayed(0);
}

void ModelRun::OpenMenuCommand()
{
    if (m_.hidden)
        return;
    QAction* commands[] = {Form1->N1, Form1->N2, Form1->N3};
    commands[Pick(3)]->trigger();
}

void ModelRun::Check(int step, StepKind kind) const
{
    const QString where = QString("step %1 (%2): ").arg(step).arg(EntryOf(kind).name);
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
    // Every scripted number drawn, and no other: the draws asked exactly what the model says.
    ok &= expect(desktop_.script.empty(), "draws left unused");
    ok &= expect(Form3->ChosenDegrees() == m_.degrees, "degrees asked");
    ok &= expect(Form3->RepeatsMistakes() == m_.repeats, "repeat mistakes");
    ok &= expect(Form3->ComboBox2->currentText() == ScaleModes[m_.scaleMode].first, "mode");
    ok &= expect(soundFault_.isEmpty(), qPrintable(soundFault_));
    ok &= expect(Form3->PlaysQuestion() == m_.ear, "ear mode");
    ok &= expect(phraseFault_.isEmpty(), qPrintable(phraseFault_));
    ok &= expect(Form1->Review.Entries() == m_.queue, "review queue");
    ok &= expect(Form1->ComboBox1->currentText() == m_.tonicText, "tonic box text");
    ok &= expect(Form1->Label7->text() == m_.line, "question line");
    ok &= expect(Form1->Label10->text() == m_.item, "asked item");
    ok &= expect(Form1->Image1->isVisibleTo(Form1) == m_.mark, "wrong-answer mark");
    ok &= expect(Form1->Timer2->Enabled() == m_.mark, "mark timer on exactly while the mark shows");
    ok &= expect(StatisticsValues() == m_.statistics, "statistics dialog values");
    ok &= expect(dialogs_.statistics.size() == m_.statisticsShown, "statistics shown when asked");
    ok &= expect(desktop_.errors.size() == m_.errors, "conversion errors reported once each");
    for (const auto& error : desktop_.errors)
        ok &= expect(error.text.contains("не целое число"), "an error other than a conversion error");
    if (!ok)
        qInfo() << "model" << m_.line << m_.item << m_.tonicText << m_.hidden << m_.running << "program"
                << Form1->TrayIcon1->Visible() << Form1->isMinimized() << Form1->isVisible() << Form1->Label7->text()
                << Form1->Label10->text() << Form1->ComboBox1->currentText();
}

}   // namespace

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
    // A replay must run the very walk that failed: a setting that is not a
    // number stops the test instead of quietly walking another one.
    bool readable = true;
    const quint32 seed = qEnvironmentVariableIsSet("LADOVIK_MODEL_SEED")
        ? qEnvironmentVariable("LADOVIK_MODEL_SEED").toUInt(&readable, 10)
        : QRandomGenerator::global()->generate();
    if (!readable)
        QFAIL(qPrintable("LADOVIK_MODEL_SEED is not a whole number from 0 to 4294967295: "
                         + qEnvironmentVariable("LADOVIK_MODEL_SEED")));
    const int steps = qEnvironmentVariableIsSet("LADOVIK_MODEL_STEPS")
        ? qEnvironmentVariable("LADOVIK_MODEL_STEPS").toInt(&readable, 10)
        : 100000;
    if (!readable || steps < 0)
        QFAIL(qPrintable("LADOVIK_MODEL_STEPS is not a whole number of steps: "
                         + qEnvironmentVariable("LADOVIK_MODEL_STEPS")));
    qInfo("seed %u, %d steps (replay with LADOVIK_MODEL_SEED=%u)", seed, steps, seed);

    ProgramFixture program;
    program.desktop().notificationArea = notificationArea;
    ModalCloser dialogs;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));

    ModelRun run(seed, program.desktop(), program.clock(), dialogs);
    std::mt19937 kinds(seed ^ 0x9e3779b9u);
    std::vector<double> weights;
    for (const StepKindEntry& entry : StepKinds)
        weights.push_back(entry.weight);
    std::discrete_distribution<int> kindOfStep(weights.begin(), weights.end());
    for (int step = 0; step < steps; ++step) {
        const auto kind = StepKind(kindOfStep(kinds));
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
