// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/MidiInput.h"
#include "platform/Desktop.h"
#include "voice/VoiceInput.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <random>
#include <utility>

class Timer;

// A desktop that records what the program asks of it: no sound, no window of
// another program, no error box that waits for a click. Random draws come from
// a script while it lasts, then from a seeded generator. A phrase's sounds are
// recorded as played when their times come on the clock in use, as the real
// desktop's audio plays them on its own.
class FakeDesktop : public Desktop {
public:
    FakeDesktop();
    ~FakeDesktop() override;

    struct ErrorBox {
        QString title;
        QString text;
    };

    void PlaySound(const QString& path) override
    {
        sounds.append(path);
        log.append("sound " + path);
    }
    void PlayPhrase(const SoundPhrase& phrase) override;
    void PlayAlertSound() override
    {
        sounds.append(AlertSound);
        log.append("sound " + AlertSound);
    }
    void PrepareSounds(const QStringList& paths) override
    {
        preparedSounds.append(paths);
        log.append(QString("prepare %1 sounds").arg(paths.size()));
    }
    void KeepSoundReady(int ms) override { soundReadyMs.append(ms); }
    void OpenDocument(const QString& path) override
    {
        documents.append(path);
        log.append("open " + path);
    }
    bool HasApplicationFor(const QString& path) const override;
    void BringToForeground(QWidget& window) override;
    bool HasNotificationArea() const override
    {
        log.append("notification area?");
        return notificationArea;
    }
    void Reseed() override { log.append("reseed"); }
    int Random(int range) override;
    void ShowErrorBox(const QString& title, const QString& text) override;
    void ShowMessage(const QString& title, const QString& text) override
    {
        messages.append({title, text});
        log.append("message " + text);
    }
    bool Confirm(const QString& title, const QString& text) override
    {
        questions.append({title, text});
        log.append("confirm " + text);
        return confirmAnswer;
    }
    QString AskSavePath(const QString& title, const QString& suggested, const QString&) override
    {
        log.append("save where? " + title);
        suggestedSavePath = suggested;
        return savePath;
    }
    std::unique_ptr<MidiInput> ListenToMidi(MidiInput::Translation translate) override;
    std::unique_ptr<VoiceInput> ListenToVoice() override;

    // How the alert sound stands among the played sounds.
    inline static const QString AlertSound = QStringLiteral("(alert)");

    void ScriptDraws(std::initializer_list<int> draws) { script.insert(script.end(), draws); }

    bool notificationArea = true;
    bool realErrorBoxes = false;   // also open the real modal box, as the real desktop does
    QStringList suffixesWithoutApplication;   // document types no application takes
    QStringList sounds;   // as they are played, a phrase's each at its time
    QList<SoundPhrase> phrases;   // each phrase as it was handed over, the empty ones that silence too
    QList<QStringList> preparedSounds;   // each request to prepare
    QList<int> soundReadyMs;   // each request to keep the sound ready, for how long
    QStringList documents;
    QList<QPointer<QWidget>> foregrounded;
    QList<ErrorBox> errors;
    QList<ErrorBox> messages;   // the boxes that hold up nothing
    QString suggestedSavePath;   // what the last question for a file to save proposed
    QList<ErrorBox> questions;   // asked with Confirm
    bool confirmAnswer = false;   // what the user answers to every question
    QString savePath;   // where the user saves, empty to cancel
    mutable QStringList log;   // every call, in order, questions too
    QString midiModule;   // where set, the real MIDI module this listens through, not to the test alone
    QPointer<MidiInput> midi;   // what the program listens to, once it does
    QString voiceModule;   // where set, the real voice module this listens through
    QPointer<VoiceInput> voice;   // the microphone's input made last
    int voicesMade = 0;
    std::deque<int> script;
    std::mt19937 generator{20261215};

private:
    void PlayDue();

    std::deque<std::pair<long long, QString>> toCome_;   // clock time, file
    std::unique_ptr<Timer> phraseSteps_;
};

// The desktop the program runs on now, which must be a FakeDesktop: the one way
// a test reaches it (the fixtures' desktop() returns this too).
FakeDesktop& InstalledFakeDesktop();

// Installs a fresh FakeDesktop for the lifetime of the object.
class FakeDesktopScope {
public:
    FakeDesktopScope();
    ~FakeDesktopScope();
    FakeDesktop& operator*() const { return *fake_; }
    FakeDesktop* operator->() const { return fake_; }

private:
    FakeDesktop* fake_;
    std::unique_ptr<Desktop> previous_;
};
