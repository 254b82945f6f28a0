// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gp.h"

#include "app/Application.h"
#include "app/Tag.h"
#include "app/WholeNumber.h"
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/AnswerInputs.h"
#include "drill/PianoKeys.h"
#include "drill/ReaderAnnouncer.h"
#include "platform/AfterFirstFrame.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/ShellOpen.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "tables/NameTables.h"
#include "tables/SpokenNames.h"
#include "widgets/CaptionedValue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>

TForm1* Form1 = nullptr;

namespace {

constexpr int ClockIntervalMs = 1000;
constexpr int MarkIntervalMs = 800;
// A fixed size: no maximise button. Given at construction: setting flags later
// rebuilds every child's style.
constexpr Qt::WindowFlags MainWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

const char* const ReminderSound = "Sound.wav";

QString TwoDigits(qint64 value)
{
    return (value < 10 ? QStringLiteral("0") : QString()) + QString::number(value);
}

// A keypad button's note, in the Sounds folder beside the program.
QString SoundPathOf(const QPushButton& button)
{
    const QString separator = QDir::separator();
    return QCoreApplication::applicationDirPath() + separator + QStringLiteral("Sounds") + separator
        + button.property("SoundFile").toString();
}

// The ear mode's own notes and chords, in the EarSounds folder beside the program.
QString EarSoundPath(const QList<int>& notes)
{
    const QString separator = QDir::separator();
    return QCoreApplication::applicationDirPath() + separator + QStringLiteral("EarSounds") + separator
        + EarSoundFile(notes);
}

QString HelpNotOpenedText(const QString& help, const QString& pages)
{
    return QStringLiteral("Не удалось открыть справку: на этом компьютере нет программы, которая открывает "
                          "файлы CHM или веб-страницы.\n\nФайлы справки лежат здесь:\n%1\n%2")
        .arg(QDir::toNativeSeparators(QFileInfo(help).absoluteFilePath()),
             QDir::toNativeSeparators(QFileInfo(pages).absoluteFilePath()));
}

// The desktop's generator, whose every call the desktop sees.
RandomSource DesktopRandom()
{
    return {[] { CurrentDesktop().Reseed(); }, [](int range) { return CurrentDesktop().Random(range); }};
}

long long Now()
{
    return CurrentClock().NowMs();
}

}   // namespace

TForm1::TForm1(QWidget* owner)
    : QMainWindow(owner, MainWindowFlags)
    , Timer1(new Timer(ClockIntervalMs, this))
    , Timer2(new Timer(MarkIntervalMs, this))
    , TrayIcon1(new TrayIcon(*this))
    , QuestionNotes1(new QuestionNotes(*this, [this] { return Form3->PlaysQuestion() && SessionRunning(); }))
{
    setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    TrayIcon1->SetIcon(windowIcon());
    // The dialogs show the program's icon without loading a copy each.
    QApplication::setWindowIcon(windowIcon());
    TrayIcon1->SetPopupMenu(PopupMenu1);

    BindHandler(Timer1, &Timer::Tick, this, &TForm1::Timer1Timer);
    BindHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    BindHandler(RadioGroup2, &RadioGroup::ItemClick, this, &TForm1::RadioGroup2Click);
    BindHandler(RadioGroup1, &RadioGroup::ItemClick, this, &TForm1::RadioGroup1Click);
    for (QPushButton* button : Keypad()) {
        connect(button, &QPushButton::clicked, this,
                [this, button] { RunHandler(button, [this, button] { KeypadButtonClick(button); }); });
    }
    BindHandler(Timer2, &Timer::Tick, this, &TForm1::Timer2Timer);
    BindHandler(N2, &QAction::triggered, this, &TForm1::N2Click);
    BindHandler(N3, &QAction::triggered, this, &TForm1::N3Click);
    BindHandler(N4, &QAction::triggered, this, &TForm1::N4Click);
    BindHandler(TrayIcon1, &TrayIcon::Click, this, &TForm1::TrayIcon1Click);
    BindHandler(N5, &QAction::triggered, this, &TForm1::TrayIcon1Click);
    BindHandler(N1, &QAction::triggered, this, &TForm1::N1Click);
    new AnswerInputs(
        *this, [this] { return ReplayKeyPress(); }, [this] { return TimeKeyPress(); });
    // For a screen reader: what each control is, and what has just happened.
    NameKeypad();
    NameByCaption(*Label3, *Label4);
    NameByCaption(*Label5, *Label8);
    NameByCaption(*Label6, *Label9);
    NameByCaption(*Label10, *Label2);
    reader_ = new ReaderAnnouncer(*Button14, *Button1, *Label7);
    ComboBox1->SetTypedTextReading(&LatinLookAlikes);
    ComboBox1->lineEdit()->setAccessibleName(QStringLiteral("Тоника"));

    // The note is the answer's feedback: the first must sound as soon as any later one.
    AfterFirstFrame(*this, [this] {
        QStringList sounds;
        for (const QPushButton* button : Keypad())
            sounds << SoundPathOf(*button);
        CurrentDesktop().PrepareSounds(sounds << ReminderSound);
    });
}

TForm1::~TForm1() = default;

QList<QPushButton*> TForm1::Keypad() const
{
    return {Button2, Button3, Button4,  Button5,  Button6,  Button7,
            Button8, Button9, Button10, Button11, Button12, Button13};
}

void TForm1::Timer1Timer()
{
    Seconds += 1;
    ReminderSeconds += 1;
    Minutes = static_cast<int>(Seconds / 60);
    ClockText = TwoDigits(Minutes) + u':' + TwoDigits(Seconds - qint64(Minutes) * 60);
    Label3->setText(ClockText);

    if (Form3->TimeLimitOn() && StrToInt(Form3->TimeLimitText()) == Minutes) {
        ClickButton1For(SessionEnd::TimeLimit);
        if (!IsShowing(*this))
            BringToFront();
    }

    if (Form3->ReminderOn() && qint64(StrToInt(Form3->ReminderText())) == ReminderSeconds) {
        ReminderSeconds = 0;
        const bool comesBack = !IsShowing(*this);
        BringToFront();
        if (Form3->ReminderSignal())
            CurrentDesktop().PlaySound(ReminderSound);
        if (comesBack)
            PlayQuestion(Form3->ReminderSignal() ? EarPauseMs : 0);
    }
}

void TForm1::Button1Click()
{
    if (!SessionRunning())
        StartSession();
    else
        StopSession();
}

void TForm1::ClickButton1For(SessionEnd reason)
{
    endReason_ = reason;
    Button1->click();
    endReason_ = SessionEnd::Stop;
}

void TForm1::StartSession()
{
    SetTag(Button1, 1);
    Seconds = 0;
    ReminderSeconds = 0;
    Minutes = 0;
    Timer1->SetEnabled(true);
    Button1->setText(QStringLiteral("Stop"));
    Label3->setText(QStringLiteral("00:00"));

    const Draw drawn = DrawFirstQuestion(DesktopRandom(), {LastTonicDraw, LastQuestionDraw},
                                         Form3->AvoidsSharpDegrees(), AskedNow());
    RecordDraw(drawn);
    Pose(FromReviewOr(drawn, true));
    SetKeypadEnabled(true);
    SetModeControlsEnabled(false);
    ShowQuestion(FirstItemText(AskNote ? DrillMode::Note : DrillMode::Degree, Question));
    PoseQuestionSound();
    reader_->Pose(SpokenQuestionNow());
    PlayQuestion(0);
    announcedStart_ = true;
    emit SessionStarted(Now());
}

void TForm1::StopSession()
{
    QuestionNotes1->Cancel();
    Timer1->SetEnabled(false);
    Form4->Label5->setText(Label3->text());
    Form4->Label6->setText(QString::number(qint64(CorrectCount) + WrongCount));
    Form4->Label7->setText(QString::number(CorrectCount));
    Form4->Label8->setText(QString::number(WrongCount));
    Label3->setText(QStringLiteral("00:00"));
    SetTag(Button1, 0);
    Button1->setText(QStringLiteral("Start"));
    SetKeypadEnabled(false);
    Label7->setText(QStringLiteral("_____"));
    Label10->setText(QStringLiteral("_"));
    Label5->setText(QStringLiteral("0"));
    Label6->setText(QStringLiteral("0"));
    WrongCount = 0;
    CorrectCount = 0;
    SetModeControlsEnabled(true);
    reader_->Idle();
    AnnounceEnd(endReason_);
    if (Form3->StatisticsAtStop())
        ShowModal(*Form4);
}

void TForm1::AnnounceEnd(SessionEnd how)
{
    if (!announcedStart_)
        return;
    announcedStart_ = false;
    emit SessionEnded(how, Now());
}

// Closing the window ends the program at once, with no stop routine.
void TForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        AnnounceEnd(SessionEnd::Closing);
}

void TForm1::SetKeypadEnabled(bool enabled)
{
    for (QPushButton* button : Keypad())
        button->setEnabled(enabled);
}

void TForm1::SetModeControlsEnabled(bool enabled)
{
    RadioGroup1->setEnabled(enabled);
    RadioGroup2->setEnabled(enabled);
}

void TForm1::RecordDraw(const Draw& draw)
{
    LastTonicDraw = draw.tonic;
    LastQuestionDraw = draw.question;
}

AskedDegrees TForm1::AskedNow() const
{
    return {Form3->ChosenDegrees(), Mode(), RadioGroup1->ItemIndex() != 0, ComboBox1->ItemIndex()};
}

// A missed question that is due comes back in place of the fresh draw; the
// next draw then keeps clear of it, as of any question asked.
Draw TForm1::FromReviewOr(const Draw& drawn, bool firstOfSession)
{
    fromReview_ = false;
    if (!Form3->RepeatsMistakes())
        return drawn;
    const std::optional<AskedQuestion> due = Review.Due(AskedNow(), {ComboBox1->ItemIndex(), Mode(), Question},
                                                        firstOfSession && Form3->AvoidsSharpDegrees());
    if (!due)
        return drawn;
    fromReview_ = true;
    const Draw queued{due->tonic, due->item};
    RecordDraw(queued);
    return queued;
}

void TForm1::Pose(const Draw& question)
{
    if (RadioGroup1->ItemIndex() != 0)
        ComboBox1->SetItemIndex(question.tonic);
    Question = question.question;
    firstTry_ = true;
    if (Form3->RepeatsMistakes())
        Review.Posed({ComboBox1->ItemIndex(), Mode(), Question});
}

DrillMode TForm1::Mode() const
{
    return RadioGroup2->ItemIndex() != 0 ? DrillMode::Note : DrillMode::Degree;
}

void TForm1::ShowQuestion(const QString& item)
{
    questionTonic_ = ComboBox1->currentText();
    questionItem_ = item;
    posedAtMs_ = Now();
    ShowQuestionLine();
}

void TForm1::ShowAskedItem()
{
    if (!SessionRunning())
        return;
    ShowQuestionLine();
    reader_->Pose(SpokenQuestionNow());
}

void TForm1::ShowQuestionLine()
{
    const QString item = Form3->QuestionByEarOnly() ? QStringLiteral("?") : questionItem_;
    Label10->setText(item);
    Label7->setText(questionTonic_ + QStringLiteral(" : ") + item + QStringLiteral(" = ?"));
}

bool TForm1::SessionRunning() const
{
    return Tag(Button1) == 1;
}

// Whether the cadence or the tonic comes first, and the octave of the note.
void TForm1::PoseQuestionSound()
{
    const Prelude prelude = Form3->BeforeQuestion();
    questionCadence_ = prelude == Prelude::Cadence
        || (prelude == Prelude::CadenceUntilMastered && cadenceFading_.CadenceForNextQuestion());
    questionOctave_ = Form3->PlaysQuestion() && Form3->QuestionInThreeOctaves() ? CurrentDesktop().Random(3) - 1 : 0;
    questionPlayed_ = false;
}

// The note the question is about (the note shown, or the note on the asked
// degree) on its degree over the tonic, in the register chosen for it.
int TForm1::QuestionNoteHeard() const
{
    const int tonic = ComboBox1->ItemIndex();
    return DegreeNote(tonic, DegreeOf(Mode(), tonic, Question), questionOctave_);
}

QList<QuestionNotes::Sound> TForm1::SoundsOf(const Phrase& phrase) const
{
    QList<QuestionNotes::Sound> sounds;
    const auto keypad = Keypad();
    for (const PhraseSound& sound : phrase) {
        const int keypadIndex = sound.notes.front() - KeypadLowestNote;
        const bool onKeypad = sound.notes.size() == 1 && keypadIndex >= 0 && keypadIndex < keypad.size();
        sounds.append({sound.atMs, onKeypad ? SoundPathOf(*keypad[keypadIndex]) : EarSoundPath(sound.notes)});
    }
    return sounds;
}

// The tonic or the cadence, then the question's note. Only into a window the
// user sees: one hidden after a right answer plays the question when it comes back.
void TForm1::PlayQuestion(int startMs)
{
    const int tonic = ComboBox1->ItemIndex();
    if (!Form3->PlaysQuestion() || !SessionRunning() || tonic < 0 || !IsShowing(*this))
        return;
    QuestionNotes1->Play(SoundsOf(QuestionPhrase(tonic, QuestionNoteHeard(), questionCadence_, startMs)));
    questionPlayed_ = true;
}

// After a miss at a question that was played: its note's pull to the tonic.
void TForm1::PlayResolution(int startMs)
{
    const int tonic = ComboBox1->ItemIndex();
    if (!Form3->ResolvesAfterMiss() || !questionPlayed_ || !Form3->PlaysQuestion() || tonic < 0 || !IsShowing(*this))
        return;
    QuestionNotes1->Play(SoundsOf(ResolutionPhrase(tonic, QuestionNoteHeard(), startMs)));
}

// Not while the tonic is being typed: the letter belongs to the tonic box.
bool TForm1::ReplayKeyPress()
{
    QWidget* focus = QApplication::focusWidget();
    if (!SessionRunning() || !Form3->PlaysQuestion()
        || (focus && (focus == ComboBox1 || ComboBox1->isAncestorOf(focus))))
        return false;
    PlayQuestion(0);
    return true;
}

void TForm1::RadioGroup2Click()
{
    const bool noteMode = RadioGroup2->ItemIndex() != 0;
    const QStringList& captions = noteMode ? BothNames : DegreeNames;
    const auto keypad = Keypad();
    for (int k = 0; k < keypad.size(); ++k)
        keypad[k]->setText(captions[k]);
    AskNote = noteMode;
    Label2->setText(noteMode ? QStringLiteral("Ступень:") : QStringLiteral("Нота:"));
    NameKeypad();
}

void TForm1::RadioGroup1Click()
{
    ComboBox1->setEnabled(RadioGroup1->ItemIndex() == 0);
}

void TForm1::ClickKeypadButton(QPushButton* button, AnswerInput input)
{
    answerInput_ = input;
    button->click();
    answerInput_ = AnswerInput::Click;
}

void TForm1::KeypadButtonClick(QPushButton* button)
{
    // Of the question answered: a right answer poses the next one.
    const QString keySound = KeySoundPath(*button);
    if (Mode() == DrillMode::Note)
        CheckNoteAnswer(Tag(button));
    else
        CheckDegreeAnswer(Tag(button));

    if (Form3->KeySounds())
        CurrentDesktop().PlaySound(keySound);
}

// With the question played, a degree sounds on the tonic, in the question's
// register, so that the answer is heard in the key; a note keeps its file.
QString TForm1::KeySoundPath(const QPushButton& button) const
{
    const int tonic = ComboBox1->ItemIndex();
    if (Mode() != DrillMode::Degree || !Form3->PlaysQuestion() || !SessionRunning() || tonic < 0)
        return SoundPathOf(button);
    return SoundsOf({{0, {DegreeNote(tonic, Tag(&button), questionOctave_)}}}).front().file;
}

bool TForm1::CheckDegreeAnswer(int answer)
{
    return CheckAnswer(DrillMode::Degree, answer);
}

bool TForm1::CheckNoteAnswer(int answer)
{
    return CheckAnswer(DrillMode::Note, answer);
}

// The frame both drills share: draw, judge, then count and either pose the
// next question or mark the wrong answer; last, tell the listeners.
bool TForm1::CheckAnswer(DrillMode mode, int answer)
{
    // An answer is judged at once: what is left of the question's notes goes.
    QuestionNotes1->Cancel();
    const int tonic = ComboBox1->ItemIndex();
    if (tonic < 0) {
        RefuseAnswerWithoutTonic();   // there is nothing to judge against
        return false;
    }

    const Draw next = DrawCandidates(DesktopRandom(), {LastTonicDraw, LastQuestionDraw}, AskedNow());
    RecordDraw(next);

    const JudgedAnswer judged{posedAtMs_,
                              Now(),
                              tonic,
                              mode,
                              Question,
                              answer,
                              IsRightAnswer(mode, tonic, Question, answer),
                              Form3->QuestionByEarOnly(),
                              answerInput_,
                              fromReview_};
    cadenceFading_.Answered(judged.right);
    // Only the first answer tells whether the learner knew: the right one that
    // follows a miss on the same question is a correction.
    if (firstTry_ && Form3->RepeatsMistakes())
        Review.FirstAnswer({tonic, mode, Question}, judged.right, DesktopRandom());
    firstTry_ = false;
    if (judged.right) {
        CorrectCount += 1;
        Label5->setText(QString::number(CorrectCount));
        Pose(FromReviewOr(next, false));
        ShowQuestion(NextItemText(mode, Question, NoteNamesForQuestion(), Form3->AvoidsSharpDegrees()));
        PoseQuestionSound();
        if (Form3->HideAfterRightAnswer())
            N4->trigger();
        // The keypad plays the answer's note after the check; the question waits for it.
        PlayQuestion(Form3->KeySounds() ? AfterRightAnswerMs : 0);
    } else {
        WrongCount += 1;
        Label6->setText(QString::number(WrongCount));
        Image1->setVisible(true);
        Timer2->SetEnabled(true);
        PlayResolution(Form3->KeySounds() ? EarPauseMs : 0);
    }
    reader_->Judged(judged.right, WrongCount, SpokenQuestionNow());
    // No keypad button keeps the focus; a hidden window cannot take it.
    if (IsShowing(*this))
        Button14->setFocus();
    emit AnswerJudged(judged);
    return judged.right;
}

const QStringList& TForm1::NoteNamesForQuestion() const
{
    return NoteNamesByNotation(Form3->QuestionNoteNotation(), ComboBox1->currentText());
}

void TForm1::Timer2Timer()
{
    Image1->setVisible(false);
    Timer2->SetEnabled(false);
}

void TForm1::N2Click()
{
    ShowModal(*Form2);
}

// With nothing on the desktop to open the help, the learner is told where it
// lies, and the session goes on meanwhile.
void TForm1::N3Click()
{
    const QString help = QStringLiteral("help.chm");
    const QString pages = QStringLiteral("help/index.html");
    if (!OpenDocumentOrHtmlCopy(help, pages))
        CurrentDesktop().ShowMessage(QStringLiteral("Справка"), HelpNotOpenedText(help, pages));
}

void TForm1::N4Click()
{
    QuestionNotes1->Cancel();
    HideWindow(*this);
    TrayIcon1->SetVisible(true);
}

void TForm1::TrayIcon1Click()
{
    const bool comesBack = !IsShowing(*this);
    ShowWindow(*this);
    TrayIcon1->SetVisible(false);
    if (comesBack)
        PlayQuestion(0);
}

void TForm1::N1Click()
{
    ShowModal(*Form3);
}

// Both the time limit and the reminder bring the window back this way: shown
// (out of the tray, or restored from minimised, by whoever minimised it) if it
// was not, then given the input.
void TForm1::BringToFront()
{
    if (!IsShowing(*this))
        ShowWindow(*this);
    CurrentDesktop().BringToForeground(*this);
    TrayIcon1->SetVisible(false);
}

// The keypad's captions in words a speech synthesiser reads well; each
// button's tooltip names its key.
void TForm1::NameKeypad()
{
    for (QPushButton* button : Keypad())
        button->setAccessibleName(AskNote ? SpokenNoteName(button->text()) : SpokenDegreeName(button->text()));
}

QString TForm1::SpokenQuestionNow() const
{
    if (Form3->QuestionByEarOnly())
        return SpokenQuestionByEar(questionTonic_, CorrectCount + 1);
    return SpokenQuestion(questionTonic_, questionItem_, Mode() == DrillMode::Note);
}

// An answer while the tonic box names no tonic would be judged against
// nothing: it is refused where the ear, the eye and a screen reader notice.
void TForm1::RefuseAnswerWithoutTonic()
{
    const QString refusal = QStringLiteral("Тоника не распознана");
    CurrentDesktop().PlayAlertSound();
    ComboBox1->Mark(refusal);
    reader_->Say(refusal);
    if (IsShowing(*this))
        Button14->setFocus();
}

bool TForm1::TimeKeyPress()
{
    const qint64 seconds = SessionRunning() ? Seconds : 0;
    reader_->Say(SpokenTimeAndCounts(seconds, CorrectCount, WrongCount));
    return true;
}
