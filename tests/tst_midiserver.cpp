// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "midi/SystemMidiInput.h"
#include "support/DrillDriver.h"
#include "support/KeypadClicks.h"
#include "support/NoteFiles.h"
#include "support/PrivateJackServer.h"
#include "support/ProgramFixture.h"

#include <QtTest>

#include <RtMidi.h>
#include <jack/jack.h>

#include <memory>

namespace {

using Message = std::vector<unsigned char>;

// A keyboard plugged into the MIDI server: a JACK client with one MIDI output.
class Keyboard {
public:
    explicit Keyboard(const std::string& name)
        : out_(RtMidi::UNIX_JACK, name)
    {
        out_.openVirtualPort("keys");
    }

    void Send(Message message) { out_.sendMessage(&message); }

private:
    RtMidiOut out_;
};

// What the MIDI server itself says about a port's connections.
class Patchbay {
public:
    Patchbay()
        : client_(jack_client_open("patchbay", JackNoStartServer, nullptr))
    {
    }
    ~Patchbay()
    {
        if (client_)
            jack_client_close(client_);
    }

    bool Opened() const { return client_ != nullptr; }

    // The full names of the output ports of a client whose name starts so.
    QStringList OutputsOf(const QString& client) const
    {
        QStringList names;
        const char** ports
            = jack_get_ports(client_, qPrintable("^" + client), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
        for (int i = 0; ports && ports[i]; ++i)
            names << QString::fromUtf8(ports[i]);
        jack_free(ports);
        return names;
    }

    QStringList ConnectionsOf(const QString& port) const
    {
        QStringList names;
        jack_port_t* handle = jack_port_by_name(client_, port.toUtf8().constData());
        const char** connections = handle ? jack_port_get_all_connections(client_, handle) : nullptr;
        for (int i = 0; connections && connections[i]; ++i)
            names << QString::fromUtf8(connections[i]);
        jack_free(connections);
        return names;
    }

private:
    jack_client_t* client_;
};

constexpr int ConnectWithinMs = MidiKeyboards::ScanIntervalMs * 2 + 3000;

}   // namespace

// The program's real MIDI input, through the MIDI module, against a real MIDI
// server: keyboards plugged in before and after the start, notes played on them.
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
}

void MidiServerTest::cleanupTestCase()
{
    server_.reset();
}

void MidiServerTest::keyboardsOnAJackServerAnswer()
{
    auto first = std::make_unique<Keyboard>("first-keyboard");
    ProgramFixture program;
    program.desktop().midiModule = QStringLiteral(LADOVIK_MIDI_MODULE);
    Form3->CheckBox6->setChecked(true);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_VERIFY(!program.desktop().midi.isNull());
    auto* input = dynamic_cast<SystemMidiInput*>(program.desktop().midi.data());
    QVERIFY(input);
    QVERIFY2(input->Keyboards(), "the MIDI module did not load");
    QCOMPARE(input->Keyboards()->System(), MidiSystem::Jack);

    // The program connects by itself to the keyboard there at its start, and
    // to one plugged in while it runs.
    const Patchbay patchbay;
    QVERIFY(patchbay.Opened());
    const QStringList firstPorts = patchbay.OutputsOf("first-keyboard");
    QCOMPARE(firstPorts.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(patchbay.ConnectionsOf(firstPorts[0]).size(), 1, ConnectWithinMs);
    const QString programPort = patchbay.ConnectionsOf(firstPorts[0])[0];
    QVERIFY2(programPort.startsWith("Ладовик") && programPort.endsWith(":Ответы"), qPrintable(programPort));
    qInfo("%s -> %s", qPrintable(firstPorts[0]), qPrintable(programPort));

    Keyboard second("second-keyboard");
    const QStringList secondPorts = patchbay.OutputsOf("second-keyboard");
    QCOMPARE(secondPorts.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(patchbay.ConnectionsOf(secondPorts[0]).size(), 1, ConnectWithinMs);
    qInfo("%s -> %s", qPrintable(secondPorts[0]), qPrintable(patchbay.ConnectionsOf(secondPorts[0])[0]));
    QCOMPARE(input->Keyboards()->Sources().size(), size_t(2));

    // The server may drop what goes over a connection it is still putting in
    // order: each keyboard plays until a note of it arrives. No session runs,
    // so the notes answer nothing.
    const KeypadClicks clicks;
    QList<int> heard;
    connect(input, &MidiInput::Meaning, this, [&heard](int pitchClass) { heard.append(pitchClass); });
    for (auto [keyboard, pitchClass] : {std::pair<Keyboard*, int>{first.get(), 5}, {&second, 6}}) {
        bool arrived = false;
        for (int attempt = 0; attempt < 25 && !arrived; ++attempt) {
            keyboard->Send({0x90, static_cast<unsigned char>(60 + pitchClass), 64});
            arrived = QTest::qWaitFor([&] { return heard.contains(pitchClass); }, 200);
        }
        QVERIFY2(arrived, qPrintable(QString("no note from keyboard %1 arrived").arg(pitchClass)));
    }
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

    // The first one unplugged: the program lets go of it and goes on with the other.
    first.reset();
    QTRY_COMPARE_WITH_TIMEOUT(input->Keyboards()->Sources().size(), size_t(1), ConnectWithinMs);
    play(second, 4, {0x92, 40, 100});   // E2, channel 3
    QTRY_COMPARE_WITH_TIMEOUT(clicks.answers, QList<int>({0, 1, 9, 2, 4}), 5000);

    QCOMPARE(Form1->CorrectCount, 5);
    QCOMPARE(Form1->WrongCount, 0);
    QCOMPARE(program.desktop().sounds, QStringList({NotePath(0), NotePath(1), NotePath(9), NotePath(2), NotePath(4)}));
    qInfo("answered %d notes: %d right, %d wrong", int(clicks.answers.size()), Form1->CorrectCount, Form1->WrongCount);
}

QTEST_MAIN(MidiServerTest)
#include "tst_midiserver.moc"
