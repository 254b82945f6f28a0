// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Desktop.h"
#include "sound/SoundPlayer.h"
#include "voice/SystemVoiceInput.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <atomic>
#include <memory>
#include <random>

// Carries out the Desktop calls with Qt, a sound player and the system's MIDI and voice inputs.
// Playing a sound while a voice input is listening first works out when the sound will end and
// stores that moment in a shared atomic. The voice inputs read it through the callback they are
// given, which is how they know the program itself is being heard.
class RealDesktop : public Desktop {
public:
    explicit RealDesktop(QString soundModulePath = DefaultSoundModulePath(),
                         QString voiceModulePath = DefaultVoiceModulePath());

    void PlaySound(const QString& path) override;
    void KeepSoundReady(int ms) override;
    void PlayPhrase(const SoundPhrase& phrase) override;
    void PlayAlertSound() override;
    void PrepareSounds(const QStringList& paths) override;
    void OpenDocument(const QString& path) override;
    bool HasApplicationFor(const QString& path) const override;
    void BringToForeground(QWidget& window) override;
    bool HasNotificationArea() const override;
    void Reseed() override;
    // Gives 0 to range - 1, so range must be at least 1: Random(12) yields 0 to 11.
    int Random(int range) override;
    void ShowErrorBox(const QString& title, const QString& text) override;
    void ShowMessage(const QString& title, const QString& text) override;
    bool Confirm(const QString& title, const QString& text) override;
    QString AskSavePath(const QString& title, const QString& suggested, const QString& filter) override;
    std::unique_ptr<MidiInput> ListenToMidi(int (*translate)(const unsigned char*, std::size_t)) override;
    std::unique_ptr<VoiceInput> ListenToVoice() override;

private:
    SoundPlayer& Player();
    void HearOwnSound(const SoundPhrase& phrase);

    QString soundModulePath_;
    QString voiceModulePath_;
    std::unique_ptr<SoundPlayer> player_;
    // Repeats the same sequence in every run until Reseed is called.
    std::mt19937 generator_;
    QList<QPointer<VoiceInput>> voices_;   // the inputs listening, which are deaf to the sounds played
    QHash<QString, double> soundLengthsMs_;   // by path, of the sounds played while one listens
    // Shared with the callbacks, so it outlives this object if an input does. It only moves later:
    // at 1000, a 250 ms sound due after 500 ms makes it 1750.
    std::shared_ptr<std::atomic<double>> ownSoundUntilMs_ = std::make_shared<std::atomic<double>>(-1e300);
};
