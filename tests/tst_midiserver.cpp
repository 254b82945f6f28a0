// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "midi/MidiInput.h"
#include "support/DrillDriver.h"
#include "support/KeypadClicks.h"
#include "support/NoteFiles.h"
#include "support/PrivateJackServer.h"
#include "support/ProgramFixture.h"

#include <QPluginLoader>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

using Message = std::vector<unsigned char>;

// The program reads the list of sources every 1.5 s: two readings, and slack
// for a busy machine.
constexpr int ConnectWithinMs = 6000;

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

    // Whether the port is one of the program's: "Ладовик-01:Ответы" and the like.
    static bool ProgramPort(const QString& port)
    {
        static const QRegularExpression name(QStringLiteral("^Ладовик(-[0-9]+)?:Ответы$"));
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
    explicit Keyboard(const QString& name)
        : port_(name + ":keys")
    {
        process_.start(QStringLiteral(LADOVIK_JACK_KEYBOARD), {name});
        plugged_ = process_.waitForReadyRead(5000) && process_.readLine().trimmed() == "ready";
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

}   // namespace

// The program's real MIDI input, through the MIDI module, against a real MIDI
// server: keyboards plugged in before and after the start, notes played on
// them.
class MidiServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keyboardsOnAJackServerAnswer();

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

QTEST_MAIN(MidiServerTest)
#include "tst_midiserver.moc"
