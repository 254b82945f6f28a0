// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SoundPhrase.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

class MidiInput;
class QWidget;
class VoiceInput;

// What the program asks of the desktop it runs on. The real desktop and the
// recording fake of the tests are the two implementations; InstallDesktop picks one.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Plays a WAV file asynchronously, cutting off the sound still playing; a file
    // that cannot be played gives the desktop's alert sound. Nothing is reported.
    // The sounds of a phrase still to come keep their times.
    virtual void PlaySound(const QString& path) = 0;

    // Plays a phrase's sounds asynchronously, each at its time on the audio's own
    // clock and cutting off the one before it, in place of the sounds of a phrase
    // still to come; an empty phrase only silences those.
    virtual void PlayPhrase(const SoundPhrase& phrase) = 0;

    // Plays the desktop's alert sound, for an input the program cannot take.
    virtual void PlayAlertSound() = 0;

    // Gets these sounds and the way to the speaker ready in the background, so
    // that the first of them plays as soon as any later one. Returns at once.
    virtual void PrepareSounds(const QStringList& paths) = 0;

    // A sound is likely within `ms`, an answer's note say: the way to the speaker
    // is kept open so long, so that it plays at once; 0 lets it close once the
    // sounds are over. Returns at once.
    virtual void KeepSoundReady(int ms) = 0;

    // Opens a document with the desktop's handler for its type, silently.
    virtual void OpenDocument(const QString& path) = 0;

    // Whether the desktop has an application for the document's type.
    virtual bool HasApplicationFor(const QString& path) const = 0;

    // Gives the user's input to the window (raise and activate); where the window
    // manager refuses, the window asks for the user's attention.
    virtual void BringToForeground(QWidget& window) = 0;

    virtual bool HasNotificationArea() const = 0;

    // The random generator: reseeded from a fine clock, drawing 0..range-1.
    virtual void Reseed() = 0;
    virtual int Random(int range) = 0;

    // A modal error box with the error icon and an OK button.
    virtual void ShowErrorBox(const QString& title, const QString& text) = 0;

    // A message with the information icon and an OK button that holds up
    // nothing: the call returns at once and the program goes on.
    virtual void ShowMessage(const QString& title, const QString& text) = 0;

    // Asks a question with "Да" and "Нет" in a modal box; true for "Да".
    virtual bool Confirm(const QString& title, const QString& text) = 0;

    // Asks where to save a file, in a modal dialog; empty where the user cancels.
    virtual QString AskSavePath(const QString& title, const QString& suggested, const QString& filter) = 0;

    // Listens to the desktop's MIDI keyboards, those there now and those plugged
    // in later, for as long as the input lives; `translate` says what a message
    // means (see MidiInput).
    virtual std::unique_ptr<MidiInput> ListenToMidi(int (*translate)(const unsigned char*, std::size_t)) = 0;

    // Listens to the desktop's microphone for as long as the input lives,
    // deaf to the desktop's own sounds while they play (see VoiceInput).
    virtual std::unique_ptr<VoiceInput> ListenToVoice() = 0;
};

// The desktop in use; the program's start-up installs the real one.
Desktop& CurrentDesktop();
bool DesktopInstalled();

// Replaces the desktop in use; returns the one it replaces.
std::unique_ptr<Desktop> InstallDesktop(std::unique_ptr<Desktop> desktop);
