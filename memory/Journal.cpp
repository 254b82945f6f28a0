// SPDX-License-Identifier: GPL-3.0-or-later
#include "Journal.h"

#include "memory/JournalWriter.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"

#include <QDateTime>
#include <QStandardPaths>

namespace {

const char* InputName(AnswerInput input)
{
    switch (input) {
    case AnswerInput::Click:
        return "click";
    case AnswerInput::PianoKey:
        return "piano key";
    case AnswerInput::MidiNote:
        return "midi";
    }
    return "";
}

const char* EndName(SessionEnd how)
{
    switch (how) {
    case SessionEnd::Stop:
        return "stop";
    case SessionEnd::TimeLimit:
        return "time limit";
    case SessionEnd::Settings:
        return "settings";
    case SessionEnd::Closing:
        return "closing";
    }
    return "";
}

// The moment of a monotonic time, in UTC milliseconds.
qint64 UtcMs(long long monotonicMs)
{
    return QDateTime::currentMSecsSinceEpoch() - (CurrentClock().NowMs() - monotonicMs);
}

}   // namespace

Journal::Journal(JournalBinding binding, QObject* parent)
    : QObject(parent)
    , binding_(std::move(binding))
    , writer_(new JournalWriter(FilePath()))
{
    writer_->moveToThread(&thread_);
    connect(writer_, &JournalWriter::Told, this, &Journal::Tell);
    connect(writer_, &JournalWriter::Written, this, &Journal::Written);
    connect(writer_, &JournalWriter::SessionBegun, this, [this](qint64 id) {
        if (sessionSent_)
            runningSession_ = id;
    });
}

// What was handed to the writer is written before the program goes.
Journal::~Journal()
{
    if (thread_.isRunning()) {
        QMetaObject::invokeMethod(writer_, &JournalWriter::Close, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    delete writer_;
}

// The writer's thread starts with the first row, not with the program: a
// learner who keeps no journal pays nothing for it.
JournalWriter* Journal::Writer()
{
    if (!thread_.isRunning())
        thread_.start();
    return writer_;
}

QString Journal::FilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/ladovik/journal.sqlite");
}

// The journal is opened by the first row it is to hold, not at start-up:
// checking a year of practice takes a moment, and the start is not to wait.
void Journal::OptionSwitched()
{
    if (binding_.keeps())
        return;
    sessionSent_ = false;
    runningSession_.reset();
    if (thread_.isRunning())
        QMetaObject::invokeMethod(writer_, &JournalWriter::Close);
}

void Journal::SessionStarted(long long atMs)
{
    if (!binding_.keeps())
        return;
    sessionSent_ = true;
    lastPosedAtMs_ = -1;
    QMetaObject::invokeMethod(Writer(),
                              [writer = writer_, started = UtcMs(atMs), options = OptionsAsJson(binding_.options)] {
                                  writer->StartSession(started, options);
                              });
    SaveReviewQueue();
}

void Journal::AnswerJudged(const JudgedAnswer& answer)
{
    if (!binding_.keeps())
        return;
    // Turned on during a session: the session counts from this question.
    if (!sessionSent_)
        SessionStarted(answer.posedAtMs);
    // A miss and its corrections share the moment their question was posed.
    const bool firstAttempt = answer.posedAtMs != lastPosedAtMs_;
    const qint64 answered = UtcMs(answer.answeredAtMs);
    if (firstAttempt) {
        lastPosedAtMs_ = answer.posedAtMs;
        lastPosedUtcMs_ = answered - (answer.answeredAtMs - answer.posedAtMs);
    }
    const AnswerRow row{lastPosedUtcMs_,
                        answered,
                        answer.answeredAtMs - answer.posedAtMs,
                        answer.tonic,
                        ModeWord(answer.mode),
                        answer.item,
                        answer.answer,
                        answer.right,
                        answer.hidden,
                        InputName(answer.input),
                        answer.fromReview,
                        firstAttempt};
    QMetaObject::invokeMethod(Writer(), [writer = writer_, row] { writer->WriteAnswer(row); });
    SaveReviewQueue();
}

void Journal::RestoreReviewQueue()
{
    if (queueRequested_ || !binding_.keeps() || !binding_.repeatsMistakes())
        return;
    queueRequested_ = true;
    QMetaObject::invokeMethod(Writer(), [this, writer = writer_] {
        const std::vector<ReviewEntry> kept = writer->ReadReviewQueue();
        QMetaObject::invokeMethod(this, [this, kept] {
            binding_.review->Restore(kept);
            SaveReviewQueue();
        });
    });
}

// The queue changes with the questions posed and answered; it is written
// when it has.
void Journal::SaveReviewQueue()
{
    if (!binding_.keeps() || !binding_.repeatsMistakes() || binding_.review->Entries() == savedQueue_)
        return;
    savedQueue_ = binding_.review->Entries();
    QMetaObject::invokeMethod(Writer(),
                              [writer = writer_, entries = savedQueue_] { writer->SaveReviewQueue(entries); });
}

void Journal::SessionEnded(SessionEnd how, long long atMs)
{
    if (!binding_.keeps())
        return;
    sessionSent_ = false;
    runningSession_.reset();
    QMetaObject::invokeMethod(Writer(), [writer = writer_, ended = UtcMs(atMs), how = QString(EndName(how))] {
        writer->EndSession(ended, how);
    });
}

// The mistakes waiting to come back go with the answers they came from.
void Journal::Clear()
{
    if (binding_.review)
        binding_.review->Clear();
    savedQueue_.clear();
    QMetaObject::invokeMethod(Writer(), &JournalWriter::Clear);
}

void Journal::Tell(const QString& text)
{
    CurrentDesktop().ShowMessage(QStringLiteral("Дневник занятий"), text);
}
