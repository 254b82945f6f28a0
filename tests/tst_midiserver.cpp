// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "drill/NoteOnRule.h"
#include "midi/SystemMidiInput.h"
#include "support/DrillDriver.h"
#include "support/KeypadClicks.h"
#include "support/NoteFiles.h"
#include "support/PrivateJackServer.h"
#include "support/ProgramFixture.h"

#include <QElapsedTimer>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QtTest>

#include <signal.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using Message = std::vector<unsigned char>;

// The program hears of a port as the server registers it; the rest is slack
// for a busy machine.
constexpr int ConnectWithinMs = 5000;

// What the MIDI server itself says about its ports and their connections, read
// by jack_lsp in a process of its own: a JACK client in this process would
// share libjack's state with the program's.
class Patchbay {
public:
    // Every port with the ports it is connected to; empty where no server answers.
    static QMap<QString, QStringList> Ports()
    {
        QProcess lister;
        lister.start(PrivateJackServer::Tool(QStringLiteral("jack_lsp")), {QStringLiteral("-c")});
        if (!lister.waitForFinished(5000)) {
            lister.kill();
            lister.waitForFinished();
            return {};
        }
        QMap<QString, QStringList> ports;
        QString port;
        for (const QString& line : QString::fromUtf8(lister.readAllStandardOutput()).split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            if (line.front().isSpace())
                ports[port] << line.trimmed();
            else
                ports[port = line];
        }
        return ports;
    }

    static QStringList ConnectionsOf(const QString& port) { return Ports().value(port); }

    // The ports and their connections in a line, for a failure's message.
    static QString Described()
    {
        QStringList lines;
        const QMap<QString, QStringList> ports = Ports();
        for (auto port = ports.begin(); port != ports.end(); ++port)
            lines << port.key() + (port->isEmpty() ? QString() : " -> " + port->join(", "));
        return lines.isEmpty() ? QStringLiteral("no server answers") : lines.join("; ");
    }

    // Whether the port is one of the program's: "Ладовик:Ответы", "Ладовик:Ответы 2" …
    static bool ProgramPort(const QString& port)
    {
        static const QRegularExpression name(QStringLiteral("^Ладовик:Ответы( [0-9]+)?$"));
        return name.match(port).hasMatch();
    }

    // The program's own ports, one for each source it listens to.
    static QStringList ProgramPorts()
    {
        QStringList names;
        for (const QString& port : Ports().keys())
            if (ProgramPort(port))
                names << port;
        return names;
    }

    // Whether the port is connected to one of the program's ports, and only to that.
    static bool ConnectedToProgram(const QString& port)
    {
        const QStringList connections = ConnectionsOf(port);
        return connections.size() == 1 && ProgramPort(connections[0]);
    }
};

// A keyboard plugged into the MIDI server, as a real one: a process with a
// JACK client NAME and one MIDI output NAME:keys. Unplugged with the object.
class Keyboard {
public:
    // A client that the server turns away, as a busy server may while it
    // still settles after a restart, is tried again, as a user plugs again.
    explicit Keyboard(const QString& name)
        : port_(name + ":keys")
    {
        for (int attempt = 0; attempt < 3 && !plugged_; ++attempt) {
            if (attempt > 0) {
                failures_ += QString::fromLocal8Bit(process_.readAllStandardError()).trimmed() + "; ";
                process_.kill();
                process_.waitForFinished();
            }
            process_.start(QStringLiteral(LADOVIK_JACK_KEYBOARD), {name});
            plugged_ = process_.waitForReadyRead(10000) && process_.readLine().trimmed() == "ready";
        }
        if (!plugged_)
            failures_ += QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
    }
    ~Keyboard()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    bool Plugged() const { return plugged_; }
    // What the tries turned away said.
    QString Failures() const { return failures_; }
    QString Port() const { return port_; }

    void Send(const Message& message)
    {
        QString line;
        for (unsigned char byte : message)
            line += QString::asprintf("%02x ", byte);
        process_.write((line + '\n').toLatin1());
        process_.waitForBytesWritten(1000);
    }

private:
    QProcess process_;
    QString port_;
    bool plugged_ = false;
    QString failures_;
};

// The server may drop what goes over a connection it is still putting in
// order: the keyboard plays until a note of it arrives.
bool PlayUntilHeard(Keyboard& keyboard, int pitchClass, const QList<int>& heard)
{
    for (int attempt = 0; attempt < 25; ++attempt) {
        keyboard.Send({0x90, static_cast<unsigned char>(60 + pitchClass), 64});
        if (QTest::qWaitFor([&] { return heard.contains(pitchClass); }, 200))
            return true;
    }
    return false;
}

enum class Restart {
    StoppedAndStarted,
    GoneAWhile,
    RightAfterListening,
    WhileAKeyboardOpens,
    TwiceQuickly,
    Killed,
};

}   // namespace

Q_DECLARE_METATYPE(Restart)

// The program's real MIDI input, through the MIDI module, against a real MIDI
// server: keyboards plugged in before and after the start, notes played on
// them, and the server restarted under the program.
class MidiServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keyboardsOnAJackServerAnswer();
    void aKeyboardPluggedInAgainAtOnceIsHeard();
    void aKeyboardIsFoundAgainAfterTheServerRestarts_data();
    void aKeyboardIsFoundAgainAfterTheServerRestarts();

private:
    std::unique_ptr<PrivateJackServer> server_;
};

void MidiServerTest::initTestCase()
{
    server_ = std::make_unique<PrivateJackServer>(QStringLiteral("ladovik-test-"));
    if (!server_->Failure().isEmpty())
        QSKIP(qPrintable("no MIDI server here: " + server_->Failure()));
    QPluginLoader module(QStringLiteral(LADOVIK_MIDI_MODULE));
    QVERIFY2(module.load(), qPrintable("the MIDI module does not load: " + module.errorString()));
}

void MidiServerTest::cleanupTestCase()
{
    server_.reset();
}

void MidiServerTest::keyboardsOnAJackServerAnswer()
{
    auto first = std::make_unique<Keyboard>("first-keyboard");
    QVERIFY(first->Plugged());
    ProgramFixture program;
    program.desktop().midiModule = QStringLiteral(LADOVIK_MIDI_MODULE);
    Form3->CheckBox6->setChecked(true);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_VERIFY(!program.desktop().midi.isNull());
    MidiInput* input = program.desktop().midi.data();

    // The program connects by itself to the keyboard there at its start, and
    // to one plugged in while it runs, each to a port of its own.
    QTRY_VERIFY2_WITH_TIMEOUT(Patchbay::ConnectedToProgram(first->Port()), qPrintable(Patchbay::Described()),
                              ConnectWithinMs);
    const QString firstProgramPort = Patchbay::ConnectionsOf(first->Port())[0];
    qInfo("%s -> %s", qPrintable(first->Port()), qPrintable(firstProgramPort));

    Keyboard second("second-keyboard");
    QVERIFY(second.Plugged());
    QTRY_VERIFY2_WITH_TIMEOUT(Patchbay::ConnectedToProgram(second.Port()), qPrintable(Patchbay::Described()),
                              ConnectWithinMs);
    qInfo("%s -> %s", qPrintable(second.Port()), qPrintable(Patchbay::ConnectionsOf(second.Port())[0]));
    QCOMPARE(Patchbay::ProgramPorts().size(), 2);

    // No session runs, so the notes answer nothing.
    const KeypadClicks clicks;
    QList<int> heard;
    connect(input, &MidiInput::Meaning, this, [&heard](int pitchClass) { heard.append(pitchClass); });
    QVERIFY2(PlayUntilHeard(*first, 5, heard), "no note from the first keyboard arrived");
    QVERIFY2(PlayUntilHeard(second, 6, heard), "no note from the second keyboard arrived");
    QTest::qWait(300);
    QVERIFY(clicks.answers.isEmpty());
    QVERIFY(program.desktop().sounds.isEmpty());

    PoseOverC(true, 0);
    // Over the tonic C the right answer to question k is button k: each note
    // is played to a question it answers, and answered before the next.
    auto play = [](Keyboard& keyboard, int question, const Message& message) {
        Form1->Question = question;
        keyboard.Send(message);
    };
    // Note-offs, a controller and a note-on of velocity 0 answer nothing.
    play(*first, 0, {0x90, 60, 100});   // C4, channel 1
    QTRY_COMPARE_WITH_TIMEOUT(clicks.answers, QList<int>({0}), 5000);
    first->Send({0x80, 60, 64});
    first->Send({0xB0, 64, 127});
    play(second, 1, {0x99, 0x49, 90});   // C#5, channel 10
    QTRY_COMPARE_WITH_TIMEOUT(clicks.answers, QList<int>({0, 1}), 5000);
    second.Send({0x99, 0x49, 0});
    play(*first, 9, {0x9F, 21, 30});   // A0, channel 16
    QTRY_COMPARE_WITH_TIMEOUT(clicks.answers, QList<int>({0, 1, 9}), 5000);
    play(second, 2, {0x90, 74, 100});   // D5
    QTRY_COMPARE_WITH_TIMEOUT(clicks.answers, QList<int>({0, 1, 9, 2}), 5000);

    // The first one unplugged: the program lets go of its port and goes on with the other.
    first.reset();
    QTRY_COMPARE_WITH_TIMEOUT(Patchbay::ProgramPorts().size(), 1, ConnectWithinMs);
    QVERIFY(!Patchbay::ProgramPorts().contains(firstProgramPort));
    QVERIFY(Patchbay::ConnectedToProgram(second.Port()));
    play(second, 4, {0x92, 40, 100});   // E2, channel 3
    QTRY_COMPARE_WITH_TIMEOUT(clicks.answers, QList<int>({0, 1, 9, 2, 4}), 5000);

    QCOMPARE(Form1->CorrectCount, 5);
    QCOMPARE(Form1->WrongCount, 0);
    QCOMPARE(program.desktop().sounds, QStringList({NotePath(0), NotePath(1), NotePath(9), NotePath(2), NotePath(4)}));
    qInfo("answered %d notes: %d right, %d wrong", int(clicks.answers.size()), Form1->CorrectCount, Form1->WrongCount);
}

// Unplugged and plugged in again before the program's thread is back in its
// event loop: the name is the same, the port is another, and the server has
// dropped the connection to the old one.
void MidiServerTest::aKeyboardPluggedInAgainAtOnceIsHeard()
{
    QVERIFY2(server_->Failure().isEmpty(), qPrintable(server_->Failure()));
    auto keyboard = std::make_unique<Keyboard>("keyboard");
    QVERIFY(keyboard->Plugged());
    SystemMidiInput input(QStringLiteral(LADOVIK_MIDI_MODULE), &NoteOnPitchClass);
    QList<int> heard;
    connect(&input, &MidiInput::Meaning, this, [&heard](int pitchClass) { heard.append(pitchClass); });
    QTRY_VERIFY2_WITH_TIMEOUT(Patchbay::ConnectedToProgram(keyboard->Port()), qPrintable(Patchbay::Described()),
                              ConnectWithinMs);

    for (int time = 0; time < 3; ++time) {
        keyboard.reset();
        keyboard = std::make_unique<Keyboard>("keyboard");
        QVERIFY(keyboard->Plugged());
        QTRY_VERIFY2_WITH_TIMEOUT(Patchbay::ConnectedToProgram(keyboard->Port()), qPrintable(Patchbay::Described()),
                                  ConnectWithinMs);
        QCOMPARE(Patchbay::ProgramPorts().size(), 1);
        heard.clear();
        QVERIFY2(PlayUntilHeard(*keyboard, 3 + time, heard), "no note from the keyboard plugged in again arrived");
    }
}

void MidiServerTest::aKeyboardIsFoundAgainAfterTheServerRestarts_data()
{
    QTest::addColumn<Restart>("restart");
    QTest::newRow("stopped and started") << Restart::StoppedAndStarted;
    QTest::newRow("gone a while") << Restart::GoneAWhile;
    QTest::newRow("right after listening starts") << Restart::RightAfterListening;
    QTest::newRow("while a keyboard is being opened") << Restart::WhileAKeyboardOpens;
    QTest::newRow("twice quickly") << Restart::TwiceQuickly;
    QTest::newRow("killed") << Restart::Killed;
}

// The keyboard is plugged in again after the restart under the name it had, as
// a real one comes back: the program must not take it for the port it had
// opened on the server that is gone.
void MidiServerTest::aKeyboardIsFoundAgainAfterTheServerRestarts()
{
    QFETCH(Restart, restart);
    QVERIFY2(server_->Failure().isEmpty(), qPrintable(server_->Failure()));
    QElapsedTimer took;
    took.start();

    auto keyboard = std::make_unique<Keyboard>("keyboard");
    QVERIFY(keyboard->Plugged());
    SystemMidiInput input(QStringLiteral(LADOVIK_MIDI_MODULE), &NoteOnPitchClass);
    QList<int> heard;
    connect(&input, &MidiInput::Meaning, this, [&heard](int pitchClass) { heard.append(pitchClass); });
    if (restart != Restart::RightAfterListening)
        QTRY_VERIFY2_WITH_TIMEOUT(Patchbay::ConnectedToProgram(keyboard->Port()), qPrintable(Patchbay::Described()),
                                  ConnectWithinMs);

    switch (restart) {
    case Restart::StoppedAndStarted:
    case Restart::RightAfterListening:
        server_->Stop();
        QVERIFY2(server_->Start(), qPrintable(server_->Failure()));
        break;
    case Restart::GoneAWhile:
        server_->Stop();
        QTest::qWait(2000);
        QVERIFY2(server_->Start(), qPrintable(server_->Failure()));
        break;
    case Restart::TwiceQuickly:
        server_->Stop();
        QVERIFY2(server_->Start(), qPrintable(server_->Failure()));
        server_->Stop();
        QVERIFY2(server_->Start(), qPrintable(server_->Failure()));
        break;
    case Restart::Killed:
        server_->Kill();
        QVERIFY2(server_->Start(), qPrintable(server_->Failure()));
        break;
    case Restart::WhileAKeyboardOpens:
        // Another keyboard comes, and the server is killed while the program
        // opens a port for it: at once, or a few milliseconds into the work.
        for (int delayMs : {0, 1, 3, 6, 10, 20}) {
            keyboard.reset();
            Keyboard another(QStringLiteral("another-keyboard"));
            QVERIFY2(another.Plugged(), qPrintable(another.Failures()));
            const qint64 pid = server_->ProcessId();
            std::thread killer([pid, delayMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                ::kill(pid_t(pid), SIGKILL);
            });
            QTest::qWait(delayMs + 50);
            killer.join();
            QVERIFY2(server_->Start(), qPrintable(server_->Failure()));
            keyboard.reset();
            keyboard = std::make_unique<Keyboard>("keyboard");
            QVERIFY(keyboard->Plugged());
            QTRY_VERIFY2_WITH_TIMEOUT(Patchbay::ConnectedToProgram(keyboard->Port()), qPrintable(Patchbay::Described()),
                                      ConnectWithinMs);
        }
        break;
    }

    // The old keyboard's client went with the old server; the one plugged in now has its name.
    keyboard.reset();
    keyboard = std::make_unique<Keyboard>("keyboard");
    QVERIFY(keyboard->Plugged());
    QElapsedTimer found;
    found.start();
    QTRY_VERIFY2_WITH_TIMEOUT(Patchbay::ConnectedToProgram(keyboard->Port()), qPrintable(Patchbay::Described()),
                              ConnectWithinMs);
    const qint64 foundMs = found.elapsed();
    QCOMPARE(Patchbay::ProgramPorts().size(), 1);
    QVERIFY2(PlayUntilHeard(*keyboard, 7, heard), "no note from the keyboard plugged in again arrived");
    qInfo("connected %lld ms after the keyboard came back; %lld ms in all", foundMs, took.elapsed());
}

QTEST_MAIN(MidiServerTest)
#include "tst_midiserver.moc"
