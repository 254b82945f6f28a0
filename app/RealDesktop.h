// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Desktop.h"
#include "sound/SoundPlayer.h"

#include <memory>
#include <random>

class RealDesktop : public Desktop {
public:
    explicit RealDesktop(QString soundModulePath = DefaultSoundModulePath());

    void PlaySound(const QString& path) override;
    void PlayPhrase(const SoundPhrase& phrase) override;
    void PlayAlertSound() override;
    void PrepareSounds(const QStringList& paths) override;
    void OpenDocument(const QString& path) override;
    bool HasApplicationFor(const QString& path) const override;
    void BringToForeground(QWidget& window) override;
    bool HasNotificationArea() const override;
    void Reseed() override;
    int Random(int range) override;
    void ShowErrorBox(const QString& title, const QString& text) override;
    void ShowMessage(const QString& title, const QString& text) override;
    bool Confirm(const QString& title, const QString& text) override;
    QString AskSavePath(const QString& title, const QString& suggested, const QString& filter) override;
    std::unique_ptr<MidiInput> ListenToMidi(int (*translate)(const unsigned char*, std::size_t)) override;

private:
    SoundPlayer& Player();

    QString soundModulePath_;
    std::unique_ptr<SoundPlayer> player_;
    std::mt19937 generator_;
};
