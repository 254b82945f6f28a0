// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundTimeline.h"

#include <algorithm>
#include <cmath>

namespace {

// Mixes sounds placed at absolute frames into interleaved float buffers. The placements stay
// sorted by start, and each sound's successor cuts it, so where a sound ends is worked out from
// its neighbour rather than stored. Rendering changes nothing, so a range can be rendered again
// after the placements change.
constexpr double Pi = 3.14159265358979323846;
constexpr float FullScale = 32768.0f;

}   // namespace

SoundTimeline::SoundTimeline(int channels, int fadeFrames)
    : channels_(channels)
    , fadeFrames_(fadeFrames)
{
}

void SoundTimeline::Place(qint64 at, Samples samples)
{
    // At equal starts the new sound goes behind the older one, which is then cut where it begins
    // and stays silent.
    const auto after = std::upper_bound(placed_.begin(), placed_.end(), at,
                                        [](qint64 frame, const Placed& placed) { return frame < placed.at; });
    placed_.insert(after, {at, std::move(samples)});
}

void SoundTimeline::Shift(qint64 from, qint64 frames)
{
    // Moving the whole tail by the same non-negative amount keeps the order the cuts rely on.
    for (Placed& placed : placed_)
        if (placed.at >= from)
            placed.at += frames;
}

bool SoundTimeline::ForgetAfter(qint64 at)
{
    // A sound starting exactly at `at` stays; the last one kept loses its cut and runs to its own
    // end.
    const auto later
        = std::remove_if(placed_.begin(), placed_.end(), [at](const Placed& placed) { return placed.at > at; });
    const bool any = later != placed_.end();
    placed_.erase(later, placed_.end());
    return any;
}

// Only from the front: a sound forgotten further on would no longer cut the one before it.
void SoundTimeline::ForgetOver(qint64 at)
{
    size_t over = 0;
    while (over < placed_.size() && EndOf(over) <= at)
        ++over;
    placed_.erase(placed_.begin(), placed_.begin() + qsizetype(over));
}

qint64 SoundTimeline::End() const
{
    // The last sound need not end last: a silent cut at 1200 ends there, while the sound it cuts
    // fades on for fadeFrames_.
    qint64 end = 0;
    for (size_t i = 0; i < placed_.size(); ++i)
        end = std::max(end, EndOf(i));
    return end;
}

qint64 SoundTimeline::Frames(const Placed& placed) const
{
    // Null samples last no frames, so Render never reaches their data, yet their start still cuts
    // the sound before.
    return placed.samples ? qint64(placed.samples->size()) / channels_ : 0;
}

qint64 SoundTimeline::EndOf(size_t index) const
{
    const Placed& placed = placed_[index];
    const qint64 end = placed.at + Frames(placed);
    if (index + 1 == placed_.size())
        return end;
    const qint64 cut = placed_[index + 1].at;
    // Cut where it begins, it is never heard.
    return cut == placed.at ? placed.at : std::min(end, cut + fadeFrames_);
}

void SoundTimeline::Render(qint64 from, std::vector<float>& out) const
{
    std::fill(out.begin(), out.end(), 0.0f);
    const qint64 until = from + qint64(out.size()) / channels_;
    for (size_t i = 0; i < placed_.size(); ++i) {
        const Placed& placed = placed_[i];
        const qint64 begin = std::max(from, placed.at);
        const qint64 end = std::min(until, EndOf(i));
        // Without a successor the cut is the end, so no frame fades. With fadeFrames_ 0 the end
        // never passes the cut, so the division by it is not reached.
        const qint64 cut = i + 1 < placed_.size() ? placed_[i + 1].at : end;
        for (qint64 frame = begin; frame < end; ++frame) {
            // A raised cosine from the cut on: it starts and ends without a corner.
            const float gain
                = (frame < cut ? 1.0f : float(0.5 + 0.5 * std::cos(Pi * double(frame - cut) / fadeFrames_)))
                / FullScale;
            const qint16* source = placed.samples->data() + (frame - placed.at) * channels_;
            float* target = out.data() + (frame - from) * channels_;
            // Added, not assigned, because a fading tail overlaps the next sound; halfway through
            // the fade its gain is 0.5.
            for (int c = 0; c < channels_; ++c)
                target[c] += gain * source[c];
        }
    }
}
