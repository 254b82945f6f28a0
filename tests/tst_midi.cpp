// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/AnswerInputs.h"
#include "drill/Gp.h"
#include "drill/NoteOnRule.h"
#include "midi/MidiInput.h"
#include "midi/MidiSystemWatch.h"
#include "midi/SystemMidiInput.h"
#include "platform/WindowState.h"
#include "support/DrillDriver.h"
#include "support/FirstPaintWatch.h"
#include "support/KeypadClicks.h"
#include "support/NoteFiles.h"
#include "support/ProgramTest.h"

#include <QDialog>
#include <QPluginLoader>
#include <QThread>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using Message = std::vector<unsigned char>;

Message MessageOf(const QByteArray& bytes)
{
    // Turns signed characters into byte values, so "\x90" becomes 144 and not a negative number.
    // The length comes from the array, so zero bytes inside are kept.
    return Message(bytes.begin(), bytes.end());
}

// Hands messages to the input as a MIDI system's thread does.
void DeliverFromAnotherThread(MidiInput& input, const std::vector<Message>& messages)
{
    std::thread midiThread([&input, &messages] {
        for (const Message& message : messages)
            input.Deliver(message);
    });
    // Waiting here keeps the captured references valid and ensures that every message has been
    // delivered on return. The GUI thread is blocked meanwhile, so nothing queued for it has run
    // yet.
    midiThread.join();
}

// What a note waiting in the event loop would do, done now.
void LetQueuedNotesArrive()
{
    // Enough only because the delivering thread has already ended. A check that no button was
    // clicked then means that the note was refused, not that it is still on its way.
    QCoreApplication::processEvents();
}

}   // namespace

// Follows a note from raw bytes to an answer: the rule that reads a pitch class, the hop from the
// MIDI thread to the GUI thread, the moment of opening the input, and the click on the keypad.
// Notes that must be ignored are usually followed by one that must count, which shows that the
// input was alive.
class MidiTest : public ProgramTest {
    Q_OBJECT

public:
    // The window stays hidden at first because showing it is what starts the listening, and some
    // tests watch that moment.
    MidiTest()
        : ProgramTest(Styled::No, DrillWindow::Hidden)
    {
    }

private slots:
    void noteOnPitchClass_data();
    void noteOnPitchClass();
    void noteReachesTheGuiThreadQueued();
    void withoutTheMidiModuleNoNoteComes();
    void theModuleWaitsForAMidiSystem();
    void listensOnceTheFirstFrameIsDrawn();
    void noteOnClicksTheButtonOfItsPitchClass_data();
    void noteOnClicksTheButtonOfItsPitchClass();
    void otherMessagesAnswerNothing_data();
    void otherMessagesAnswerNothing();
    void notesAnswerNothingWithoutASession();
    void notesAnswerNothingFromTheTray();
    void notesAnswerNothingWhileMinimised();
    void notesAnswerNothingUnderADialog();

private:
    bool ShowAndListen();
};

// Opening the input waits for the first frame, so this runs the event loop for up to five seconds.
// The result has to be checked before desktop().midi is dereferenced, which is null until then.
bool MidiTest::ShowAndListen()
{
    Form1->show();
    return QTest::qWaitFor([this] { return !desktop().midi.isNull(); }, 5000);
}

// The expected value is the note number modulo 12, so 0x15 is 21 and gives 9, an A. It is -1 for
// whatever is not one complete note-on. Lengths are spelled out because a zero byte would
// otherwise end the string early.
void MidiTest::noteOnPitchClass_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pitchClass");
    QTest::newRow("middle C, channel 1") << QByteArray("\x90\x3c\x64", 3) << 0;
    QTest::newRow("lowest note, C-1") << QByteArray("\x90\x00\x40", 3) << 0;
    QTest::newRow("B-1") << QByteArray("\x90\x0b\x40", 3) << 11;
    QTest::newRow("A0, lowest piano key") << QByteArray("\x90\x15\x40", 3) << 9;
    QTest::newRow("C#4") << QByteArray("\x90\x3d\x40", 3) << 1;
    QTest::newRow("B3") << QByteArray("\x90\x3b\x40", 3) << 11;
    QTest::newRow("C8, highest piano key") << QByteArray("\x90\x6c\x40", 3) << 0;
    QTest::newRow("G9, highest note") << QByteArray("\x90\x7f\x40", 3) << 7;
    QTest::newRow("velocity 1") << QByteArray("\x90\x40\x01", 3) << 4;
    QTest::newRow("velocity 127") << QByteArray("\x90\x40\x7f", 3) << 4;
    for (int channel = 0; channel < 16; ++channel) {
        // The channel fills the low four bits of the status byte. The notes go round 50, 62, 74
        // and 86, all of them 2 modulo 12.
        const char message[]
            = {char(0x90 | channel), char(0x3e + 12 * (channel % 4 - 1)), 0x50};   // D over four octaves
        QTest::addRow("D on channel %d", channel + 1) << QByteArray(message, 3) << 2;
    }
    // By the MIDI standard a note-on with velocity 0 releases the key. Counting it would answer
    // twice for one keystroke.
    QTest::newRow("velocity 0 is a note-off") << QByteArray("\x90\x3c\x00", 3) << -1;
    QTest::newRow("velocity 0 on channel 16") << QByteArray("\x9f\x3c\x00", 3) << -1;
    QTest::newRow("note-off") << QByteArray("\x80\x3c\x40", 3) << -1;
    QTest::newRow("note-off, channel 16") << QByteArray("\x8f\x3c\x40", 3) << -1;
    QTest::newRow("polyphonic pressure") << QByteArray("\xa0\x3c\x40", 3) << -1;
    QTest::newRow("controller: volume") << QByteArray("\xb0\x07\x64", 3) << -1;
    QTest::newRow("sustain pedal") << QByteArray("\xb0\x40\x7f", 3) << -1;
    QTest::newRow("program change") << QByteArray("\xc0\x05", 2) << -1;
    QTest::newRow("channel pressure") << QByteArray("\xd0\x40", 2) << -1;
    QTest::newRow("pitch bend") << QByteArray("\xe0\x00\x40", 3) << -1;
    QTest::newRow("system exclusive") << QByteArray("\xf0\x7e\x7f\x09\x01\xf7", 6) << -1;
    // As long as a note-on and with a valid note number in the middle, so only the status byte
    // tells them apart.
    QTest::newRow("system exclusive of three bytes") << QByteArray("\xf0\x3c\xf7", 3) << -1;
    QTest::newRow("clock") << QByteArray("\xf8", 1) << -1;
    QTest::newRow("active sensing") << QByteArray("\xfe", 1) << -1;
    QTest::newRow("reset") << QByteArray("\xff", 1) << -1;
    QTest::newRow("note-on cut short") << QByteArray("\x90\x3c", 2) << -1;
    QTest::newRow("status byte alone") << QByteArray("\x90", 1) << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    // Running status leaves out a repeated status byte. The rule keeps no memory of earlier
    // messages, so such bytes mean nothing to it.
    QTest::newRow("running status: data bytes only") << QByteArray("\x3c\x64", 2) << -1;
    QTest::newRow("running status: three data bytes") << QByteArray("\x3c\x64\x3e", 3) << -1;
    // Data bytes stay below 0x80. A higher one starts another message, so it is neither a note nor
    // a velocity.
    QTest::newRow("status where the note belongs") << QByteArray("\x90\x90\x64", 3) << -1;
    QTest::newRow("status where the velocity belongs") << QByteArray("\x90\x3c\x80", 3) << -1;
    QTest::newRow("note-on and a byte too many") << QByteArray("\x90\x3c\x64\x3e", 4) << -1;
}

void MidiTest::noteOnPitchClass()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, pitchClass);
    // The rule reads unsigned bytes and a length. In the empty row the pointer is valid but the
    // length is 0, so nothing may be read.
    QCOMPARE(NoteOnPitchClass(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())),
             pitchClass);
}

void MidiTest::noteReachesTheGuiThreadQueued()
{
    MidiInput input(&NoteOnPitchClass);
    QList<int> notes;
    QList<QThread*> threads;
    // The context object lives in the GUI thread, so a signal emitted in the MIDI thread is queued
    // for it and the lists are touched by one thread only.
    connect(&input, &MidiInput::Meaning, this, [&](int pitchClass) {
        notes.append(pitchClass);
        threads.append(QThread::currentThread());
    });
    // 67 is 12 * 5 + 7 and gives 7; the note-off gives nothing; 70 on another channel gives 10.
    // Three messages, two notes.
    DeliverFromAnotherThread(input, {{0x90, 67, 80}, {0x80, 67, 0}, {0x95, 70, 1}});
    QVERIFY(notes.isEmpty());   // waiting for the GUI thread's event loop

    QTRY_COMPARE(notes, QList<int>({7, 10}));
    QCOMPARE(threads, QList<QThread*>({qApp->thread(), qApp->thread()}));
}

void MidiTest::withoutTheMidiModuleNoNoteComes()
{
    const QString missing = QDir(QCoreApplication::applicationDirPath()).filePath("no-such-module.so");
    SystemMidiInput input(missing, &NoteOnPitchClass);
    // A missing module is an ordinary case and must not be reported as an error.
    QVERIFY(desktop().errors.isEmpty());

    // Still an input: what reaches it is handled as any other.
    QList<int> notes;
    connect(&input, &MidiInput::Meaning, this, [&](int pitchClass) { notes.append(pitchClass); });
    DeliverFromAnotherThread(input, {{0x90, 62, 80}});
    QTRY_COMPARE(notes, QList<int>({2}));
}

// With neither a sequencer nor a JACK server, the module and its libraries are
// not loaded until the kernel tells of one: here a server's socket, under a
// server name of the test's own.
void MidiTest::theModuleWaitsForAMidiSystem()
{
#ifndef LADOVIK_MIDI_MODULE
    QSKIP("built without the MIDI module");
#else
    // The process number keeps this name apart from a real server's and from another run of the
    // test.
    const QByteArray server = "ladovik-test-" + QByteArray::number(QCoreApplication::applicationPid());
    // Set before the check below, so that a JACK server already running under its usual name is
    // not found. What the check may still find is the sequencer.
    qputenv("JACK_DEFAULT_SERVER", server);
    if (MidiSystemWatch::SystemMayBeThere())
        QSKIP("an ALSA sequencer is there");
    const QString module = QStringLiteral(LADOVIK_MIDI_MODULE);
    // The name a JACK server's socket would have for this user; a socket at another path would not
    // wake the input.
    const QByteArray socketPath = "/dev/shm/jack_" + server + "_" + QByteArray::number(getuid()) + "_0";
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(socketFd >= 0);
    {
        // Lives in a block of its own, so the input is gone before the socket it watches for is
        // removed.
        SystemMidiInput input(module, &NoteOnPitchClass);
        // Time for a load that must not happen. The loader in the next line only asks about the
        // module and does not load it.
        QTest::qWait(200);
        QVERIFY(!QPluginLoader(module).isLoaded());

        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Cuts the path to the room in the address and always ends it with a zero.
        qstrncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path);
        // Binding creates the socket file, and that alone has to wake the input: nobody listens on
        // the socket.
        QCOMPARE(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        QTRY_VERIFY(QPluginLoader(module).isLoaded());
    }
    close(socketFd);
    // Closing a socket leaves its file behind, where it would pass for a server's.
    unlink(socketPath.constData());
    qunsetenv("JACK_DEFAULT_SERVER");
#endif
}

void MidiTest::listensOnceTheFirstFrameIsDrawn()
{
    // Notes, at the moment of the first paint, whether the input is open. Later it could no longer
    // be told which came first.
    const FirstPaintWatch watcher(*Form1, [this] { return !desktop().midi.isNull(); });
    Form1->show();
    QVERIFY(desktop().midi.isNull());   // not while the window is being shown
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_VERIFY(!desktop().midi.isNull());
    QVERIFY(watcher.painted);
    QVERIFY(!watcher.stateAtFirstPaint);   // not listening yet

    // Showing the window again opens nothing more.
    const MidiInput* first = desktop().midi;
    Form1->hide();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Gives a second opening time to happen before the check that there was none.
    QTest::qWait(50);
    QCOMPARE(desktop().midi.data(), first);
}

void MidiTest::noteOnClicksTheButtonOfItsPitchClass_data()
{
    QTest::addColumn<bool>("noteMode");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("pitchClass");
    // Both modes run through the same notes, since the button depends on the pitch class and not
    // on its caption.
    for (const bool noteMode : {true, false}) {
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
            // From the lowest octave to the highest, mixed; MIDI ends at G9.
            const int octave = (pitchClass * 5) % 11;
            // Octave 10 begins at 120 and has room for pitch classes up to 7 only. Pitch class 2
            // gives 122, which fits; a note past 127 would move down an octave.
            const int note = 12 * octave + pitchClass <= 127 ? 12 * octave + pitchClass : 12 * 9 + pitchClass;
            // The pitch class doubles as the channel, counted from 0 in the message and from 1 in
            // the row name.
            QTest::addRow("%s: note %d, channel %d", noteMode ? "notes" : "degrees", note, pitchClass + 1)
                << noteMode << pitchClass << note << pitchClass;
        }
    }
    QTest::newRow("notes: middle C, channel 16") << true << 15 << 60 << 0;
    QTest::newRow("degrees: G9, channel 14") << false << 13 << 127 << 7;
}

void MidiTest::noteOnClicksTheButtonOfItsPitchClass()
{
    QFETCH(bool, noteMode);
    QFETCH(int, channel);
    QFETCH(int, note);
    QFETCH(int, pitchClass);
    QVERIFY(ShowAndListen());
    // Poses the question whose right answer is this pitch class, so the note has to count as
    // correct.
    PoseOverC(noteMode, pitchClass);
    const KeypadClicks clicks;

    DeliverFromAnotherThread(*desktop().midi,
                             {{static_cast<unsigned char>(0x90 | channel), static_cast<unsigned char>(note), 100}});

    QTRY_COMPARE(clicks.answers, QList<int>{pitchClass});
    QCOMPARE(Form1->CorrectCount, 1);
    QCOMPARE(Form1->WrongCount, 0);
    QCOMPARE(desktop().sounds, QStringList{NotePath(pitchClass)});
    // A button clicked by a note looks pressed for a moment. The test moves its own clock on
    // instead of waiting for the release.
    QVERIFY(Form1->Keypad()[pitchClass]->isDown());
    clock().Advance(AnswerInputs::PressedLookMs);
    QVERIFY(!Form1->Keypad()[pitchClass]->isDown());
}

// The note rows carry 0x3c, a C, which is the right answer to the question posed. Had one been
// taken for a key, it would show as a click on button 0.
void MidiTest::otherMessagesAnswerNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("note-off") << QByteArray("\x80\x3c\x40", 3);
    QTest::newRow("note-on of velocity 0") << QByteArray("\x93\x3c\x00", 3);
    QTest::newRow("controller") << QByteArray("\xb0\x01\x40", 3);
    QTest::newRow("program change") << QByteArray("\xc0\x05", 2);
    QTest::newRow("pitch bend") << QByteArray("\xe0\x00\x40", 3);
    QTest::newRow("system exclusive") << QByteArray("\xf0\x7e\x7f\x09\x01\xf7", 6);
    QTest::newRow("clock") << QByteArray("\xf8", 1);
    QTest::newRow("short note-on") << QByteArray("\x90\x3c", 2);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("running status") << QByteArray("\x3e\x64", 2);
}

void MidiTest::otherMessagesAnswerNothing()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(ShowAndListen());
    PoseOverC(true, 0);
    const KeypadClicks clicks;
    // Then a note-on: it arrives after the message, so the message had its turn.
    DeliverFromAnotherThread(*desktop().midi, {MessageOf(bytes), {0x90, 0x45, 0x40}});
    // 0x45 is 69, pitch class 9. A message that answered as well would put its own button in front
    // of the 9.
    QTRY_COMPARE(clicks.answers, QList<int>{9});
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 1);
}

void MidiTest::notesAnswerNothingWithoutASession()
{
    QVERIFY(ShowAndListen());
    const KeypadClicks clicks;
    // Two different notes, neither of which may click, count or sound before a session starts.
    DeliverFromAnotherThread(*desktop().midi, {{0x90, 60, 100}, {0x90, 66, 100}});
    LetQueuedNotesArrive();
    QVERIFY(clicks.answers.isEmpty());
    QVERIFY(desktop().sounds.isEmpty());

    PoseOverC(true, 0);
    DeliverFromAnotherThread(*desktop().midi, {{0x90, 66, 100}});
    // Only the new note is there: those played before the session were dropped, not kept for
    // later.
    QTRY_COMPARE(clicks.answers, QList<int>{6});
}

void MidiTest::notesAnswerNothingFromTheTray()
{
    QVERIFY(ShowAndListen());
    PoseOverC(true, 0);
    const KeypadClicks clicks;
    Form1->N4->trigger();
    // Notes count only while the window is in view, though the session itself goes on in the tray.
    QVERIFY(!IsShowing(*Form1));
    DeliverFromAnotherThread(*desktop().midi, {{0x90, 60, 100}});
    LetQueuedNotesArrive();
    QVERIFY(clicks.answers.isEmpty());
    QCOMPARE(Form1->CorrectCount + Form1->WrongCount, 0);

    Form1->TrayIcon1Click();
    QVERIFY(IsShowing(*Form1));
    DeliverFromAnotherThread(*desktop().midi, {{0x90, 60, 100}});
    // A single 0: the note played from the tray does not turn up afterwards.
    QTRY_COMPARE(clicks.answers, QList<int>{0});
}

void MidiTest::notesAnswerNothingWhileMinimised()
{
    QVERIFY(ShowAndListen());
    PoseOverC(true, 0);
    const KeypadClicks clicks;
    Form1->showMinimized();
    // The window system may carry out minimising later, so the state is awaited before the note is
    // sent.
    QTRY_VERIFY(!IsShowing(*Form1));
    DeliverFromAnotherThread(*desktop().midi, {{0x90, 60, 100}});
    LetQueuedNotesArrive();
    QVERIFY(clicks.answers.isEmpty());

    Form1->showNormal();
    QTRY_VERIFY(IsShowing(*Form1));
    DeliverFromAnotherThread(*desktop().midi, {{0x90, 60, 100}});
    QTRY_COMPARE(clicks.answers, QList<int>{0});
}

void MidiTest::notesAnswerNothingUnderADialog()
{
    QVERIFY(ShowAndListen());
    PoseOverC(true, 0);
    const KeypadClicks clicks;
    bool delivered = false;
    ModalCloser closer;
    // The trigger returns only after the dialog has closed, so the note has to be played from in
    // here.
    closer.whileOpen = [&](QDialog&) {
        DeliverFromAnotherThread(*desktop().midi, {{0x90, 60, 100}});
        LetQueuedNotesArrive();
        delivered = true;
    };
    Form1->N1->trigger();
    // Without this, a dialog that never opened would let the test pass with no note sent.
    QVERIFY(delivered);
    QVERIFY(clicks.answers.isEmpty());

    // The same note now answers, so it was the dialog that held it off.
    DeliverFromAnotherThread(*desktop().midi, {{0x90, 60, 100}});
    QTRY_COMPARE(clicks.answers, QList<int>{0});
}

QTEST_MAIN(MidiTest)
#include "tst_midi.moc"
