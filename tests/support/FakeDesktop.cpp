// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDesktop.h"

#include "midi/SystemMidiInput.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "voice/SystemVoiceInput.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace {

// The phrases' times are multiples of this.
constexpr int PhraseStepMs = 10;

}   // namespace

// Both are defined here because the header merely declares Timer, and the unique_ptr to it needs
// the whole type.
FakeDesktop::FakeDesktop() = default;
FakeDesktop::~FakeDesktop() = default;

// A new phrase replaces what was still to come of the one before, so an empty phrase silences it.
// Offsets become clock times here: a sound at 200 ms in a phrase begun at 500 is due at 700.
void FakeDesktop::PlayPhrase(const SoundPhrase& phrase)
{
    phrases.append(phrase);
    const long long now = CurrentClock().NowMs();
    toCome_.clear();
    for (const TimedSound& sound : phrase)
        toCome_.emplace_back(now + sound.atMs, sound.file);
    // Made at the first phrase, on the clock the test installed by then.
    if (!phraseSteps_) {
        phraseSteps_ = std::make_unique<Timer>(PhraseStepMs, nullptr);
        QObject::connect(phraseSteps_.get(), &Timer::Tick, [this] { PlayDue(); });
    }
    phraseSteps_->SetEnabled(false);
    // Sounds at offset 0 are recorded within this call instead of one step later; the timer is
    // left on just while others wait.
    PlayDue();
    phraseSteps_->SetEnabled(!toCome_.empty());
}

// Looks at the front of the queue alone, so a phrase must list its sounds in the order of their
// times. Sounds that fell due together are all played in one call.
void FakeDesktop::PlayDue()
{
    const long long now = CurrentClock().NowMs();
    while (!toCome_.empty() && toCome_.front().first <= now) {
        PlaySound(toCome_.front().second);
        toCome_.pop_front();
    }
    if (toCome_.empty())
        phraseSteps_->SetEnabled(false);
}

void FakeDesktop::BringToForeground(QWidget& window)
{
    foregrounded.append(&window);
    log.append("foreground " + window.objectName());
}

bool FakeDesktop::HasApplicationFor(const QString& path) const
{
    log.append("application for " + QFileInfo(path).fileName() + "?");
    return !suffixesWithoutApplication.contains(QFileInfo(path).suffix());
}

// A scripted value is returned as it is, without regard to the range. The distribution includes
// both ends, hence range - 1: a range of 12 gives 0 to 11.
int FakeDesktop::Random(int range)
{
    int drawn;
    if (!script.empty()) {
        drawn = script.front();
        script.pop_front();
    } else {
        drawn = std::uniform_int_distribution<int>(0, range - 1)(generator);
    }
    log.append("draw " + QString::number(drawn));
    return drawn;
}

void FakeDesktop::ShowErrorBox(const QString& title, const QString& text)
{
    // Recorded before the real box opens, since that box blocks until it is closed and a test may
    // look at the errors meanwhile.
    errors.append({title, text});
    log.append("error " + text);
    if (realErrorBoxes)
        QMessageBox::critical(nullptr, title, text);
}

std::unique_ptr<MidiInput> FakeDesktop::ListenToMidi(MidiInput::Translation translate)
{
    log.append("listen to MIDI");
    std::unique_ptr<MidiInput> input = midiModule.isEmpty() ? std::make_unique<MidiInput>(translate)
                                                            : std::make_unique<SystemMidiInput>(midiModule, translate);
    // The caller owns the input; the QPointer kept here turns null when the input is destroyed.
    midi = input.get();
    return input;
}

// No sound of this desktop is heard: the microphone is never deaf to it.
std::unique_ptr<VoiceInput> FakeDesktop::ListenToVoice()
{
    log.append("listen to voice");
    std::unique_ptr<VoiceInput> input = voiceModule.isEmpty()
        ? std::make_unique<VoiceInput>()
        : std::make_unique<SystemVoiceInput>(voiceModule, std::function<double()>());
    voice = input.get();
    ++voicesMade;
    return input;
}

FakeDesktop& InstalledFakeDesktop()
{
    // The cast gives null for another kind of desktop, and qFatal then ends the run.
    auto* fake = dynamic_cast<FakeDesktop*>(&CurrentDesktop());
    if (!fake)
        qFatal("The program is not running on a FakeDesktop");
    return *fake;
}

// Ownership passes to InstallDesktop, and the plain pointer stays for access. The member order
// matters: fake_ must be set before previous_ is initialised from it.
FakeDesktopScope::FakeDesktopScope()
    : fake_(new FakeDesktop)
    , previous_(InstallDesktop(std::unique_ptr<Desktop>(fake_)))
{
}

FakeDesktopScope::~FakeDesktopScope()
{
    // Puts the former desktop back, so nested scopes must end in the reverse order of their
    // making.
    InstallDesktop(std::move(previous_));
}
