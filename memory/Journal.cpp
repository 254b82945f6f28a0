// SPDX-License-Identifier: GPL-3.0-or-later
#include "Journal.h"

#include "memory/JournalWriter.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "tables/Plural.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <utility>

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
    case AnswerInput::Voice:
        return "voice";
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

// How often a journal that cannot be written is tried again.
constexpr int RetryMs = 2000;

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
    connect(writer_, &JournalWriter::Trouble, this, &Journal::WriterTrouble);
    retry_.setInterval(RetryMs);
    connect(&retry_, &QTimer::timeout, this, [this] { QMetaObject::invokeMethod(writer_, &JournalWriter::Flush); });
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
                        firstAttempt,
                        ScaleModeWord(answer.scaleMode),
                        answer.cents};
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
    // What was held back during the session is told now.
    for (const QString& text : std::exchange(toTell_, {}))
        Tell(text);
    TellTrouble();
}

// The mistakes waiting to come back go with the answers they came from.
void Journal::Clear()
{
    if (binding_.review)
        binding_.review->Clear();
    savedQueue_.clear();
    QMetaObject::invokeMethod(Writer(), &JournalWriter::Clear);
}

void Journal::Finish()
{
    if (!thread_.isRunning())
        return;
    int unwritten = 0;
    QMetaObject::invokeMethod(
        writer_,
        [this, &unwritten] {
            writer_->Flush();
            unwritten = writer_->Unwritten();
        },
        Qt::BlockingQueuedConnection);
    if (unwritten > 0)
        CurrentDesktop().ShowErrorBox(
            QStringLiteral("Дневник занятий"),
            QStringLiteral("Не записаны в дневник занятий: %1 (%2).")
                .arg(Counted(unwritten, QStringLiteral("ответ"), QStringLiteral("ответа"), QStringLiteral("ответов")),
                     trouble_));
}

void Journal::Tell(const QString& text)
{
    if (sessionSent_)
        toTell_ << text;
    else
        CurrentDesktop().ShowMessage(QStringLiteral("Дневник занятий"), text);
}

void Journal::WriterTrouble(const QString& cause, bool passing)
{
    if (passing)
        retry_.start();
    else
        retry_.stop();
    if (cause == trouble_)
        return;
    trouble_ = cause;
    if (cause.isEmpty())
        troubleTold_ = false;   // a fault that comes back is told again
    emit TroubleChanged(cause);
    if (!sessionSent_)
        TellTrouble();
}

// Once until the journal is written again, and never during a session.
void Journal::TellTrouble()
{
    if (trouble_.isEmpty() || troubleTold_)
        return;
    troubleTold_ = true;
    const QString next = retry_.isActive()
        ? QStringLiteral("Ответы не потеряны: они ждут в памяти программы и будут записаны, как только это станет "
                         "возможно.")
        : QStringLiteral("Эта версия программы его не меняет, и новые ответы в него не записываются.");
    CurrentDesktop().ShowMessage(QStringLiteral("Дневник занятий"),
                                 QStringLiteral("Дневник занятий не ведётся: %1.\n%2\n\n%3")
                                     .arg(trouble_, QDir::toNativeSeparators(FilePath()), next));
}
