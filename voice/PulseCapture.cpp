// SPDX-License-Identifier: GPL-3.0-or-later
#include "PulseCapture.h"

#include <QCoreApplication>

namespace {

// A hop at a time reaches the tracker: a larger fragment would only hold the
// answer back.
constexpr uint32_t FragmentBytes = PitchTracker::Hop * sizeof(float);

// A null context counts as not ready, so this may be asked before the first connection and after
// Disconnect.
bool Ready(pa_context* context)
{
    return context && pa_context_get_state(context) == PA_CONTEXT_READY;
}

}   // namespace

// Once the loop's thread runs, its callbacks use the same members, so Connect is called with the
// loop locked. Without a loop or a working tracker NoServer is told from the constructing thread
// and no retry is set: the object then stays idle for good. Later states come from the loop's
// thread.
PulseCapture::PulseCapture(VoiceModule::FrameReceiver frames, VoiceModule::StateReceiver states)
    : frames_(std::move(frames))
    , states_(std::move(states))
{
    loop_ = pa_threaded_mainloop_new();
    if (loop_ && pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
    if (!loop_ || !tracker_.Ready()) {
        Tell(CaptureState::NoServer);
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    Connect();
    pa_threaded_mainloop_unlock(loop_);
}

// The timer, stream and context are let go under the lock, so no callback can run halfway through.
// The lock has to be released before the stop, which waits for the loop's thread to finish, and
// that thread needs the lock to do so.
PulseCapture::~PulseCapture()
{
    if (!loop_)
        return;
    pa_threaded_mainloop_lock(loop_);
    if (retry_)
        pa_threaded_mainloop_get_api(loop_)->time_free(retry_);
    retry_ = nullptr;
    Disconnect();
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

// Only starts connecting; the outcome arrives in ContextChanged, so the callbacks are set first.
// With NOAUTOSPAWN a missing server is not launched from here but waited for through TryAgain. An
// earlier context must already be gone, as RetryDue sees to.
void PulseCapture::Connect()
{
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), name.isEmpty() ? "ladovik" : name.constData());
    if (!context_) {
        Tell(CaptureState::NoServer);
        TryAgain();
        return;
    }
    pa_context_set_state_callback(context_, &PulseCapture::ContextChanged, this);
    pa_context_set_subscribe_callback(context_, &PulseCapture::ServerEvent, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        Tell(CaptureState::NoServer);
        TryAgain();
    }
}

// The stream goes before the context it belongs to. The callbacks are cleared before
// disconnecting, which would otherwise report a terminated context to ContextChanged and set a new
// retry.
void PulseCapture::Disconnect()
{
    CloseStream();
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

void PulseCapture::OpenStream()
{
    CloseStream();
    // The server converts the source to this format, so Read can pass the samples to the tracker
    // as they come.
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, PitchTracker::Rate, 1};
    stream_ = pa_stream_new(context_, "Ответ голосом", &format, nullptr);
    if (!stream_) {
        StreamFailed();
        return;
    }
    pa_stream_set_state_callback(stream_, &PulseCapture::StreamChanged, this);
    pa_stream_set_read_callback(stream_, &PulseCapture::Readable, this);
    pa_buffer_attr attributes{};
    // The largest value leaves the buffer's upper limit to the server; fragsize is what sets the
    // pace, 512 floats or 2048 bytes, about 11 ms.
    attributes.maxlength = uint32_t(-1);
    attributes.fragsize = FragmentBytes;
    // The default source, whichever it is now; followed where the server moves it.
    if (pa_stream_connect_record(stream_, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY) < 0)
        StreamFailed();
}

// Does nothing without a stream. The tracker restarts because the next stream's samples do not
// continue this one's, and a hop or clock carried over would join the two.
void PulseCapture::CloseStream()
{
    if (!stream_)
        return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    tracker_.Restart();
}

// The server's own reason, in the program's terms.
void PulseCapture::StreamFailed()
{
    // The order of the tests matters: without a ready context it is NoServer whatever the error.
    // heard_ is never reset, so after one successful recording a failure that is not a refusal
    // reads as SourceLost, not NoSource.
    const int error = context_ ? pa_context_errno(context_) : PA_ERR_CONNECTIONTERMINATED;
    if (!Ready(context_))
        Tell(CaptureState::NoServer);
    else if (error == PA_ERR_ACCESS || error == PA_ERR_AUTHKEY)
        Tell(CaptureState::Refused);
    else if (heard_)
        Tell(CaptureState::SourceLost);
    else
        Tell(CaptureState::NoSource);
    // The failed stream is kept until OpenStream closes it, as this may be running inside that
    // stream's own callback.
    TryAgain();
}

// At most one retry is pending: a further failure moves the timer to RetryMs from now instead of
// adding a second one.
void PulseCapture::TryAgain()
{
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    struct timeval when { };
    gettimeofday(&when, nullptr);
    pa_timeval_add(&when, pa_usec_t(RetryMs) * PA_USEC_PER_MSEC);
    if (retry_)
        api->time_restart(retry_, &when);
    else
        retry_ = api->time_new(api, &when, &PulseCapture::RetryDue, this);
}

// Passes on changes only, so a server that stays away through many retries is reported once.
void PulseCapture::Tell(CaptureState state)
{
    if (state == told_)
        return;
    told_ = state;
    states_(state);
}

void PulseCapture::RetryDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self)
{
    auto* capture = static_cast<PulseCapture*>(self);
    // The event is freed and forgotten before anything is reopened: a failure there calls
    // TryAgain, which would otherwise restart a freed event.
    api->time_free(event);
    capture->retry_ = nullptr;
    // Without a ready context everything is rebuilt; with one, only the stream. If the stream is
    // recording by now, nothing happens, so a retry left pending needs no cancelling.
    if (!Ready(capture->context_)) {
        capture->Disconnect();
        capture->Connect();
    } else if (!capture->stream_ || pa_stream_get_state(capture->stream_) != PA_STREAM_READY) {
        capture->OpenStream();
    }
}

void PulseCapture::ContextChanged(pa_context* context, void* self)
{
    auto* capture = static_cast<PulseCapture*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // ServerEvent gets nothing without this, and a subscription belongs to its context, so
        // each new connection asks again. The reply is not awaited, hence the immediate unref.
        if (pa_operation* subscribing = pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER), nullptr,
                nullptr))
            pa_operation_unref(subscribing);
        capture->OpenStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // Let go of when the retry comes: not from inside the context's own call.
        capture->CloseStream();
        capture->Tell(CaptureState::NoServer);
        capture->TryAgain();
        break;
    default:
        break;
    }
}

// A source plugged in, or another default: a stream that is not recording tries again.
void PulseCapture::ServerEvent(pa_context*, pa_subscription_event_type_t event, uint32_t, void* self)
{
    auto* capture = static_cast<PulseCapture*>(self);
    const int facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    // Of source events only a new one counts, not a removal or change; of server events every type
    // does, since a changed default is announced that way.
    const bool news = (facility == PA_SUBSCRIPTION_EVENT_SOURCE && type == PA_SUBSCRIPTION_EVENT_NEW)
        || facility == PA_SUBSCRIPTION_EVENT_SERVER;
    if (news && (!capture->stream_ || pa_stream_get_state(capture->stream_) != PA_STREAM_READY))
        capture->OpenStream();
}

void PulseCapture::StreamChanged(pa_stream* stream, void* self)
{
    auto* capture = static_cast<PulseCapture*>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        capture->heard_ = true;
        capture->Tell(CaptureState::Listening);
        break;
    case PA_STREAM_FAILED:
        capture->StreamFailed();
        break;
    default:
        break;
    }
}

void PulseCapture::Readable(pa_stream*, size_t, void* self)
{
    static_cast<PulseCapture*>(self)->Read();
}

// Empties the stream in one go, with one arrival time for the whole burst; the tracker times the
// hops within it by counting samples.
void PulseCapture::Read()
{
    const double arrived = SteadyNowMs();
    const void* data = nullptr;
    size_t bytes = 0;
    while (stream_ && pa_stream_readable_size(stream_) > 0) {
        // Also ends the loop on an error, where the readable size is size_t(-1) and passes the
        // test above. Nothing was peeked, so nothing is dropped.
        if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0)
            return;
        if (data)
            tracker_.Take(static_cast<const float*>(data), bytes / sizeof(float), arrived, frames_);
        else
            tracker_.Restart();   // a hole: what was lost is not to be joined over
        // Dropped only after Take has read it, as the data lies in the stream's own buffer. A hole
        // must be dropped too, or the next peek would return it again.
        pa_stream_drop(stream_);
    }
}
