// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

// The sounds placed on one audio stream, each at the frame where it begins,
// and what the stream holds at any frame because of them. A sound plays until
// the next one placed begins, then fades out over FadeFrames under it, so a
// cut neither clicks nor leaves a gap; a sound that nothing cuts plays to its
// end. Rendering is the same whatever stretch is asked for, so a stretch
// written anew over what was written before joins it sample for sample.
class SoundTimeline {
public:
    // Interleaved 16-bit frames of the stream's channel count, half the memory
    // of the float frames they are mixed into; none for a sound that only cuts
    // off the one before it.
    using Samples = std::shared_ptr<const std::vector<qint16>>;

    SoundTimeline(int channels, int fadeFrames);

    // Places a sound at `at`, after any placed at the same frame; the sounds
    // placed later than `at` stay where they are.
    void Place(qint64 at, Samples samples);
    // Moves the sounds that begin at `from` or later by `frames`.
    void Shift(qint64 from, qint64 frames);
    // Forgets the sounds that begin after `at`: one that they would have cut
    // plays on to its end. Whether there were any.
    bool ForgetAfter(qint64 at);
    // Forgets the sounds over before `at`, as far as none still sounding lies before them.
    void ForgetOver(qint64 at);

    // The frame where the last sound is over; 0 without sounds.
    qint64 End() const;
    // The frames from `from` on, as many as `out` holds whole.
    void Render(qint64 from, std::vector<float>& out) const;

    int Channels() const { return channels_; }

private:
    struct Placed {
        qint64 at;
        Samples samples;
    };

    qint64 Frames(const Placed& placed) const;
    // Where the sound's last sample sounds: its end, or its fade's end if a later one cuts it.
    qint64 EndOf(size_t index) const;

    const int channels_;
    const int fadeFrames_;
    std::vector<Placed> placed_;   // in the order they begin
};
