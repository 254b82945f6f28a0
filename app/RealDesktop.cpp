// SPDX-License-Identifier: GPL-3.0-or-later
#include "RealDesktop.h"

#include "midi/SystemMidiInput.h"
#include "sound/WaveSound.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace {

// Activation is asynchronous under X11: the window manager answers within a
// few frames, or not at all.
constexpr int ActivationGraceMs = 300;

constexpr int QueryTimeoutMs = 3000;

// The window the user is looking at: a box made its child opens over it and
// stays there, where a box of its own can open under the program's windows.
QWidget* WindowInView()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->isMinimized() && window->windowType() != Qt::ToolTip
            && window->windowType() != Qt::Popup)
            return window;
    return nullptr;
}

}   // namespace

RealDesktop::RealDesktop(QString soundModulePath, QString voiceModulePath)
    : soundModulePath_(std::move(soundModulePath))
    , voiceModulePath_(std::move(voiceModulePath))
{
}

void RealDesktop::PlaySound(const QString& path)
{
    HearOwnSound({{0, path}});
    Player().Play(path);
}

void RealDesktop::PlayPhrase(const SoundPhrase& phrase)
{
    HearOwnSound(phrase);
    Player().PlayPhrase(phrase);
}

// The microphone may hear the speakers: while a sound of the program's own
// plays, a listening input takes nothing it hears for a sung note. A sound's
// length is read once, and only while someone listens.
void RealDesktop::HearOwnSound(const SoundPhrase& phrase)
{
    voices_.removeAll(nullptr);
    if (voices_.isEmpty())
        return;
    const double now = SteadyNowMs();
    double until = ownSoundUntilMs_->load();
    for (const TimedSound& sound : phrase) {
        auto length = soundLengthsMs_.find(sound.file);
        if (length == soundLengthsMs_.end()) {
            const std::optional<WaveSound> wave = ReadWaveFile(sound.file);
            // What cannot be read gives the alert sound, which is short.
            length = soundLengthsMs_.insert(sound.file, wave ? 1000.0 * double(wave->Frames()) / wave->rate : 500.0);
        }
        until = std::max(until, now + sound.atMs + *length);
    }
    ownSoundUntilMs_->store(until);
}

void RealDesktop::PlayAlertSound()
{
    QApplication::beep();
}

void RealDesktop::PrepareSounds(const QStringList& paths)
{
    Player().Prepare(paths);
}

void RealDesktop::KeepSoundReady(int ms)
{
    Player().KeepReady(ms);
}

SoundPlayer& RealDesktop::Player()
{
    if (!player_)
        player_ = std::make_unique<SoundPlayer>(soundModulePath_);
    return *player_;
}

void RealDesktop::OpenDocument(const QString& path)
{
    const QFileInfo file(path);
    if (file.isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

// Asks the desktop's own registry of default applications, as xdg-open does,
// under the type's every name: viewers declare older aliases too.
bool RealDesktop::HasApplicationFor(const QString& path) const
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const QString& name : QStringList(type.name()) + type.aliases()) {
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), name});
        if (!query.waitForStarted())
            return false;
        if (!query.waitForFinished(QueryTimeoutMs))
            return true;   // no answer in time: let the document go to whatever the desktop does
        if (!query.readAllStandardOutput().trimmed().isEmpty())
            return true;
    }
    return false;
}

void RealDesktop::BringToForeground(QWidget& window)
{
    window.raise();
    window.activateWindow();
    // A window manager may refuse to hand the input over (focus-stealing
    // prevention); the window then asks for the user's attention instead.
    QTimer::singleShot(ActivationGraceMs, &window, [&window] {
        if (!window.isActiveWindow())
            QApplication::alert(&window);
    });
}

bool RealDesktop::HasNotificationArea() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void RealDesktop::Reseed()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    generator_.seed(static_cast<std::mt19937::result_type>(ticks));
}

int RealDesktop::Random(int range)
{
    return std::uniform_int_distribution<int>(0, range - 1)(generator_);
}

void RealDesktop::ShowErrorBox(const QString& title, const QString& text)
{
    QMessageBox::critical(WindowInView(), title, text);
}

void RealDesktop::ShowMessage(const QString& title, const QString& text)
{
    QWidget* over = WindowInView();
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Over a dialog it holds the dialog until read: closing the dialog would take it along unread.
    box->setWindowModality(over && over == QApplication::activeModalWidget() ? Qt::WindowModal : Qt::NonModal);
    box->show();
}

bool RealDesktop::Confirm(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, WindowInView());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString RealDesktop::AskSavePath(const QString& title, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(WindowInView(), title, suggested, filter);
}

std::unique_ptr<MidiInput> RealDesktop::ListenToMidi(int (*translate)(const unsigned char*, std::size_t))
{
    return std::make_unique<SystemMidiInput>(DefaultMidiModulePath(), translate);
}

std::unique_ptr<VoiceInput> RealDesktop::ListenToVoice()
{
    auto input
        = std::make_unique<SystemVoiceInput>(voiceModulePath_, [until = ownSoundUntilMs_] { return until->load(); });
    voices_.append(input.get());
    return input;
}
