// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gp.h"

#include "app/Application.h"
#include "app/Tag.h"
#include "app/WholeNumber.h"
#include "drill/AnswerInputs.h"
#include "drill/DrillOptions.h"
#include "drill/PianoKeys.h"
#include "drill/ReaderAnnouncer.h"
#include "drill/SoundFiles.h"
#include "platform/AfterFirstFrame.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/PixelImage.h"
#include "platform/ShellOpen.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowState.h"
#include "tables/NameTables.h"
#include "tables/SpokenNames.h"
#include "widgets/CaptionedValue.h"
#include "widgets/SpokenTextChanges.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>

#include <optional>

TForm1* Form1 = nullptr;

namespace {

constexpr int ClockIntervalMs = 1000;
constexpr int MarkIntervalMs = 800;
// A fixed size: no maximise button. Given at construction: setting flags later
// rebuilds every child's style.
constexpr Qt::WindowFlags MainWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

const char* const ReminderSound = "Sound.wav";
// How long after a question or an answer the answer's note is kept ready to
// sound at once: longer than most answers take, short enough that a drill left
// alone soon leaves the audio server idle.
constexpr int AnswerNoteReadyMs = 30000;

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

// The limit's minutes or the reminder's seconds while the option is on.
std::optional<int> NumberWhileOn(bool on, const QString& text)
{
    return on ? std::optional<int>(StrToInt(text)) : std::nullopt;
}

}   // namespace

TForm1::TForm1(QWidget* owner)
    : QMainWindow(owner, MainWindowFlags)
    , Timer1(new Timer(ClockIntervalMs, this))
    , Timer2(new Timer(MarkIntervalMs, this))
    , TrayIcon1(new TrayIcon(*this))
    , QuestionNotes1(new QuestionNotes(*this, [this] { return Options().PlaysQuestion() && SessionRunning(); }))
{
    setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Read here rather than named in the design, where Qt would ask every image
    // plugin installed what the files are. The icon at 64 pixels, as title
    // bars, task switchers and the notification area show it; the desktop
    // entry's icon serves larger places.
    setWindowIcon(ReadPixelImage(QStringLiteral(":/icons/ladovik-64.pixels")));
    Image1->setPixmap(ReadPixelImage(QStringLiteral(":/icons/wrong-answer.pixels")));
    TrayIcon1->SetIcon(windowIcon());
    // The dialogs show the program's icon without loading a copy each.
    QApplication::setWindowIcon(windowIcon());
    TrayIcon1->SetPopupMenu(PopupMenu1);

    BindHandler(Timer1, &Timer::Tick, this, &TForm1::Timer1Timer);
    BindHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    BindHandler(RadioGroup2, &RadioGroup::ItemClick, this, &TForm1::RadioGroup2Click);
    BindHandler(RadioGroup1, &RadioGroup::ItemClick, this, &TForm1::RadioGroup1Click);
    connect(RadioGroup1, &RadioGroup::ItemClick, this, &TForm1::OptionChanged);
    connect(RadioGroup2, &RadioGroup::ItemClick, this, &TForm1::OptionChanged);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm1::OptionChanged);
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
    inputs_ = new AnswerInputs(
        *this, [this] { return ReplayKeyPress(); }, [this] { return TimeKeyPress(); },
        [this]() -> std::optional<SungNoteRules> {
            if (!Options().AnswersBySinging() || !SessionRunning())
                return std::nullopt;
            return Options().SingingRules();
        });
    // For a screen reader: what each control is, and what has just happened.
    NameKeypad();
    NameByCaption(*Label3, *Label4);
    NameByCaption(*Label5, *Label8);
    NameByCaption(*Label6, *Label9);
    NameByCaption(*Label10, *Label2);
    reader_ = new ReaderAnnouncer(*Button14, *Button14Twin, *Button1, *Label7);
    NameTonicItems();
    ComboBox1->SetTypedTextReading(&LatinLookAlikes);
    ComboBox1->lineEdit()->setAccessibleName(QStringLiteral("Тоника"));
    SpeakReplacedTextAs(*ComboBox1->lineEdit(), SpokenNoteName);
    CaptionWithValue(*Label1, *ComboBox1, SpokenNoteName);
    // Orca says nothing of text the field gets back: the focus carries it.
    connect(ComboBox1, &ComboBox::Restored, this,
            [this] { reader_->Say(QStringLiteral("Тоника: ") + SpokenNoteName(ComboBox1->currentText())); });

    // The note is the answer's feedback: the first must sound as soon as any later one.
    AfterFirstFrame(*this, [this] {
        QStringList sounds;
        for (const QPushButton* button : Keypad())
            sounds << KeypadSoundFile(*button);
        CurrentDesktop().PrepareSounds(sounds << ReminderSound);
    });
}

TForm1::~TForm1() = default;

QList<QPushButton*> TForm1::Keypad() const
{
    return {Button2, Button3, Button4,  Button5,  Button6,  Button7,
            Button8, Button9, Button10, Button11, Button12, Button13};
}

// A text that is no whole number stops the tick where it is read: an
// unreadable limit leaves the reminder unchecked.
void TForm1::Timer1Timer()
{
    Session.Tick();
    Label3->setText(ClockText);

    if (Session.LimitReached(NumberWhileOn(Options().TimeLimitOn(), Options().TimeLimitText()))) {
        ClickButton1For(SessionEnd::TimeLimit);
        if (!IsShowing(*this))
            BringToFront();
    }

    if (Session.ReminderDue(NumberWhileOn(Options().ReminderOn(), Options().ReminderText()))) {
        const bool comesBack = !IsShowing(*this);
        BringToFront();
        if (Options().ReminderSignal())
            CurrentDesktop().PlaySound(ReminderSound);
        if (comesBack)
            PlayQuestion(Options().ReminderSignal() ? EarPauseMs : 0);
    }
}

// The Tag, not the session, decides: the settings dialog sets it to end even
// an idle drill.
void TForm1::Button1Click()
{
    if (Tag(Button1) != 1)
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
    const PosedQuestion& first = Session.Start(ChoiceNow(Mode()), DesktopRandom(), Now());
    Timer1->SetEnabled(true);
    Button1->setText(QStringLiteral("Stop"));
    Label3->setText(QStringLiteral("00:00"));

    ShowPosed(first);
    SetKeypadEnabled(true);
    SetModeControlsEnabled(false);
    ShowQuestion(FirstItemText(AskNote ? DrillMode::Note : DrillMode::Degree, Question));
    reader_->Pose(SpokenQuestionNow());
    // Listening before the question plays, so that the microphone is deaf to it.
    inputs_->FollowSinging();
    PlayQuestion(0);
    if (Options().KeySounds())
        CurrentDesktop().KeepSoundReady(AnswerNoteReadyMs);
    announcedStart_ = true;
    emit SessionStarted(Now());
}

void TForm1::StopSession()
{
    QuestionNotes1->Cancel();
    CurrentDesktop().KeepSoundReady(0);   // no answer awaited: the audio server may rest
    Timer1->SetEnabled(false);
    const QString clockText = Label3->text();
    const SessionFigures figures = Session.Stop();
    Label3->setText(QStringLiteral("00:00"));
    SetTag(Button1, 0);
    Button1->setText(QStringLiteral("Start"));
    SetKeypadEnabled(false);
    Label7->setText(QStringLiteral("_____"));
    Label10->setText(QStringLiteral("_"));
    Label5->setText(QStringLiteral("0"));
    Label6->setText(QStringLiteral("0"));
    SetModeControlsEnabled(true);
    reader_->Idle();
    inputs_->FollowSinging();
    AnnounceEnd(endReason_);
    emit SessionStatistics(clockText, figures, Options().StatisticsAtStop());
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

// The options as they stand, for one step of the session.
DrillChoice TForm1::ChoiceNow(DrillMode mode) const
{
    DrillChoice choice;
    choice.mode = mode;
    choice.tonic = ComboBox1->ItemIndex();
    choice.tonicDrawn = RadioGroup1->ItemIndex() != 0;
    choice.degrees = Options().ChosenDegrees();
    choice.avoidSharpDegrees = Options().AvoidsSharpDegrees();
    choice.repeatMistakes = Options().RepeatsMistakes();
    choice.playsQuestion = Options().PlaysQuestion();
    choice.prelude = Options().BeforeQuestion();
    choice.threeOctaves = Options().QuestionInThreeOctaves();
    choice.byEarOnly = Options().QuestionByEarOnly();
    choice.scaleMode = Options().ChosenScaleMode();
    return choice;
}

// A question's tonic shows in the tonic box while tonics are drawn.
void TForm1::ShowPosed(const PosedQuestion& posed)
{
    if (RadioGroup1->ItemIndex() != 0)
        ComboBox1->SetItemIndex(posed.tonic);
}

DrillMode TForm1::Mode() const
{
    return RadioGroup2->ItemIndex() != 0 ? DrillMode::Note : DrillMode::Degree;
}

void TForm1::ShowQuestion(const QString& item)
{
    questionTonic_ = ComboBox1->currentText();
    questionItem_ = item;
    questionPlayed_ = false;
    ShowQuestionLine();
}

void TForm1::TonicNotationChanged(NoteNotation notation)
{
    SetTag(Button1, 1);
    ClickButton1For(SessionEnd::Settings);
    FillTonicBox(notation);
}

void TForm1::FillTonicBox(NoteNotation notation)
{
    ComboBox1->clear();
    ComboBox1->addItems(NoteNamesByNotation(notation));
    NameTonicItems();
    ComboBox1->SetItemIndex(0);
}

void TForm1::ShowAskedItem()
{
    if (!SessionRunning())
        return;
    ShowQuestionLine();
    reader_->Pose(SpokenQuestionNow());
}

void TForm1::ShowJournalTrouble(const QString& cause)
{
    const QString why = cause.isEmpty() ? QString()
                                        : QStringLiteral("Дневник занятий не ведётся: %1. Ответы ждут в памяти и будут "
                                                         "записаны, как только это станет возможно.")
                                              .arg(cause);
    JournalMark->setToolTip(why);
    JournalMark->setAccessibleDescription(why);
    // A reader says the mark's coming and going, once each: a mark nobody
    // looks at would leave a blind learner unaware. During a session the
    // question follows, as it does after every judgement.
    if (JournalMark->isVisibleTo(this) != !cause.isEmpty()) {
        const QString news = cause.isEmpty() ? QStringLiteral("Дневник снова ведётся.") : why;
        reader_->Tell(SessionRunning() ? news + u' ' + SpokenQuestionNow() : news);
    }
    JournalMark->setVisible(!cause.isEmpty());
}

void TForm1::ShowQuestionLine()
{
    const QString item = Options().QuestionByEarOnly() ? QStringLiteral("?") : questionItem_;
    Label10->setText(item);
    Label7->setText(questionTonic_ + QStringLiteral(" : ") + item + QStringLiteral(" = ?"));
}

bool TForm1::SessionRunning() const
{
    return Session.Running();
}

// The note the question is about (the note shown, or the note on the asked
// degree) on its degree over the tonic, in the register chosen for it.
int TForm1::QuestionNoteHeard() const
{
    const int tonic = ComboBox1->ItemIndex();
    return DegreeNote(tonic, DegreeOf(Mode(), tonic, Question), Session.Posed().octave);
}

QList<QuestionNotes::Sound> TForm1::SoundsOf(const Phrase& phrase) const
{
    return PhraseSoundFiles(phrase, Keypad());
}

// The tonic or the cadence, then the question's note. Only into a window the
// user sees: one hidden after a right answer plays the question when it comes back.
void TForm1::PlayQuestion(int startMs)
{
    const int tonic = ComboBox1->ItemIndex();
    if (!Options().PlaysQuestion() || !SessionRunning() || tonic < 0 || !IsShowing(*this))
        return;
    QuestionNotes1->Play(SoundsOf(
        QuestionPhrase(tonic, QuestionNoteHeard(), Session.Posed().cadence, startMs, Session.Posed().scaleMode)));
    questionPlayed_ = true;
}

// After a miss at a question that was played: its note's pull to the tonic.
void TForm1::PlayResolution(int startMs)
{
    const int tonic = ComboBox1->ItemIndex();
    if (!Options().ResolvesAfterMiss() || !questionPlayed_ || !Options().PlaysQuestion() || tonic < 0
        || !IsShowing(*this))
        return;
    QuestionNotes1->Play(SoundsOf(ResolutionPhrase(tonic, QuestionNoteHeard(), startMs, Session.Posed().scaleMode)));
}

// Not while the tonic is being typed: the letter belongs to the tonic box.
bool TForm1::ReplayKeyPress()
{
    QWidget* focus = QApplication::focusWidget();
    if (!SessionRunning() || !Options().PlaysQuestion()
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

// Another input ends in the button's own click, as the mouse's does; the
// handler hears which input it was.
void TForm1::ClickKeypadButton(QPushButton* button, AnswerInput input, std::optional<double> cents)
{
    answerInput_ = input;
    answerCents_ = cents;
    button->click();
    answerInput_ = AnswerInput::Click;
    answerCents_.reset();
}

void TForm1::SingingChanged()
{
    VoiceMark->setVisible(Options().AnswersBySinging());
    inputs_->FollowSinging();
}

void TForm1::KeypadButtonClick(QPushButton* button)
{
    // Of the question answered: a right answer poses the next one.
    const QString keySound = KeySoundPath(*button);
    if (Mode() == DrillMode::Note)
        CheckNoteAnswer(Tag(button));
    else
        CheckDegreeAnswer(Tag(button));

    if (Options().KeySounds()) {
        CurrentDesktop().PlaySound(keySound);
        CurrentDesktop().KeepSoundReady(AnswerNoteReadyMs);
    }
}

// With the question played, a degree sounds on the tonic, in the question's
// register, so that the answer is heard in the key; a note keeps its file.
QString TForm1::KeySoundPath(const QPushButton& button) const
{
    const int tonic = ComboBox1->ItemIndex();
    if (Mode() != DrillMode::Degree || !Options().PlaysQuestion() || !SessionRunning() || tonic < 0)
        return KeypadSoundFile(button);
    return SoundsOf({{0, {DegreeNote(tonic, Tag(&button), Session.Posed().octave)}}}).front().file;
}

bool TForm1::CheckDegreeAnswer(int answer)
{
    return CheckAnswer(DrillMode::Degree, answer);
}

bool TForm1::CheckNoteAnswer(int answer)
{
    return CheckAnswer(DrillMode::Note, answer);
}

// The session judges and poses; the window shows the count and either the
// next question or the wrong-answer mark, then tells the listeners.
bool TForm1::CheckAnswer(DrillMode mode, int answer)
{
    // An answer is judged at once: what is left of the question's notes goes.
    QuestionNotes1->Cancel();
    const std::optional<AnswerOutcome> outcome
        = Session.Answer(answer, answerInput_, ChoiceNow(mode), DesktopRandom(), Now());
    if (!outcome) {
        RefuseAnswerWithoutTonic();   // there is nothing to judge against
        return false;
    }

    const bool right = outcome->judged.right;
    if (right) {
        Label5->setText(QString::number(CorrectCount));
        ShowPosed(*outcome->next);
        ShowQuestion(NextItemText(mode, Question, NoteNamesForQuestion(), Options().AvoidsSharpDegrees()));
        if (Options().HideAfterRightAnswer())
            N4->trigger();
        // The keypad plays the answer's note after the check; the question waits for it.
        PlayQuestion(Options().KeySounds() ? AfterRightAnswerMs : 0);
    } else {
        Label6->setText(QString::number(WrongCount));
        Image1->setVisible(true);
        Timer2->SetEnabled(true);
        PlayResolution(Options().KeySounds() ? EarPauseMs : 0);
    }
    // The focus moves on with the judgement, so that no keypad button keeps it.
    reader_->Judged(right, WrongCount, SpokenQuestionNow());
    JudgedAnswer judged = outcome->judged;
    judged.cents = answerCents_;
    emit AnswerJudged(judged);
    return right;
}

const QStringList& TForm1::NoteNamesForQuestion() const
{
    return NoteNamesByNotation(Options().QuestionNoteNotation(), ComboBox1->currentText());
}

void TForm1::Timer2Timer()
{
    Image1->setVisible(false);
    Timer2->SetEnabled(false);
}

void TForm1::N2Click()
{
    emit AboutRequested();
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
    emit SettingsRequested();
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

void TForm1::NameTonicItems()
{
    for (int item = 0; item < ComboBox1->count(); ++item)
        ComboBox1->setItemData(item, SpokenNoteName(ComboBox1->itemText(item)), Qt::AccessibleTextRole);
}

QString TForm1::SpokenQuestionNow() const
{
    if (Options().QuestionByEarOnly())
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
}

bool TForm1::TimeKeyPress()
{
    const qint64 seconds = SessionRunning() ? Seconds : 0;
    reader_->Say(SpokenTimeAndCounts(seconds, CorrectCount, WrongCount));
    return true;
}
