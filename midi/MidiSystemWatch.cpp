// SPDX-License-Identifier: GPL-3.0-or-later
#include "MidiSystemWatch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

const char SharedMemory[] = "/dev/shm";
const char Devices[] = "/dev";
const char Sound[] = "/dev/snd";

// The server libjack connects to unless told otherwise.
std::string JackServerName()
{
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name && *name ? name : "default";
}

std::string JackSocketName()
{
    return "jack_" + JackServerName() + "_" + std::to_string(getuid()) + "_0";
}

// A server that lets every user in leaves the user out of the name.
std::string PromiscuousJackSocketName()
{
    return "jack_" + JackServerName() + "_0";
}

}   // namespace

MidiSystemWatch::MidiSystemWatch(Listener listener)
    : listener_(std::move(listener))
    , jackSocketName_(JackSocketName())
    , promiscuousJackSocketName_(PromiscuousJackSocketName())
{
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0)
        return;
    sharedMemory_ = inotify_add_watch(inotify_, SharedMemory, IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    devices_ = inotify_add_watch(inotify_, Devices, IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    WatchSoundFolder();
    waiting_ = std::make_unique<QSocketNotifier>(inotify_, QSocketNotifier::Read);
    QObject::connect(waiting_.get(), &QSocketNotifier::activated, [this] { Read(); });
}

MidiSystemWatch::~MidiSystemWatch()
{
    waiting_.reset();
    if (inotify_ >= 0)
        close(inotify_);
}

unsigned long MidiSystemWatch::JackServerSocket()
{
    const std::string folder = std::string(SharedMemory) + "/";
    for (const std::string& name : {JackSocketName(), PromiscuousJackSocketName()}) {
        struct stat status { };
        if (stat((folder + name).c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
            return status.st_ino;
    }
    return 0;
}

bool MidiSystemWatch::SystemMayBeThere()
{
    return access((std::string(Sound) + "/seq").c_str(), F_OK) == 0 || JackServerSocket() != 0;
}

// A permission let to the user later (a seat's access list) counts as well as
// the device itself.
void MidiSystemWatch::WatchSoundFolder()
{
    if (sound_ < 0)
        sound_ = inotify_add_watch(inotify_, Sound, IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR);
}

void MidiSystemWatch::Read()
{
    bool jack = false;
    bool alsa = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t size = read(inotify_, buffer, sizeof buffer);
        if (size <= 0)
            break;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            const char* name = event->len ? event->name : "";
            if (event->mask & IN_Q_OVERFLOW) {
                // Entries went untold: whatever might have come is looked for.
                jack = alsa = true;
                WatchSoundFolder();
            } else if (event->wd == sharedMemory_) {
                jack = jack || name == jackSocketName_ || name == promiscuousJackSocketName_;
            } else if (event->wd == devices_) {
                if (std::strcmp(name, "snd") == 0) {
                    WatchSoundFolder();
                    alsa = true;   // the sequencer may have come in the folder before the watch
                }
            } else if (event->wd == sound_) {
                if (event->mask & IN_IGNORED)
                    sound_ = -1;   // the folder went; /dev tells when it is back
                else
                    alsa = alsa || std::strcmp(name, "seq") == 0;
            }
        }
    }
    if (jack)
        listener_.jackServerSocketMade();
    if (alsa)
        listener_.alsaSequencerMayBeThere();
}
