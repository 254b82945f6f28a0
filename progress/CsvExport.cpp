// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvExport.h"

#include "drill/DrillRules.h"
#include "drill/Modes.h"
#include "memory/JournalWriter.h"
#include "memory/Options.h"
#include "progress/ReadOnlyJournal.h"
#include "tables/NameTables.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

#include <optional>

namespace {

// A spreadsheet under a Russian system opens a CSV file with the system's list
// separator, the semicolon, and reads numbers with a decimal comma.
constexpr char16_t Separator = u';';

const QStringList Header = {
    QStringLiteral("Дата"),
    QStringLiteral("Время"),
    QStringLiteral("№ сессии"),
    QStringLiteral("№ вопроса"),
    QStringLiteral("Упражнение"),
    QStringLiteral("Тоника"),
    QStringLiteral("Лад"),
    QStringLiteral("Спрошено"),
    QStringLiteral("Ответ"),
    QStringLiteral("Верно"),
    QStringLiteral("Секунд на ответ"),
    QStringLiteral("На слух"),
    QStringLiteral("Из очереди ошибок"),
    QStringLiteral("Чем ответили"),
};

const char* const Sessions = "SELECT id, options FROM sessions";
const char* const Answers = "SELECT session_id, question_id, answered_utc_ms, answer_ms, tonic, mode, item, answer, "
                            "right, by_ear, input, from_review, scale FROM answers ORDER BY id";
enum AnswerColumn {
    SessionId,
    QuestionId,
    AnsweredUtcMs,
    AnswerMs,
    Tonic,
    Mode,
    Item,
    Answer,
    Right,
    ByEar,
    Input,
    FromReview,
    Scale
};

// How a session named what it showed, from the options it kept; where they do
// not say, as the settings dialog starts.
struct SessionNames {
    NoteNotation tonics = NoteNotation::Both;
    NoteNotation questionNotes = NoteNotation::ByKeySignature;
    bool avoidSharpDegrees = true;
};

int ItemOf(const QJsonObject& options, const char* key, int items, int otherwise)
{
    const int index = options.value(QLatin1String(key)).toInt(-1);
    return index >= 0 && index < items ? index : otherwise;
}

SessionNames NamesOf(const QString& options)
{
    const QJsonObject json = QJsonDocument::fromJson(options.toUtf8()).object();
    SessionNames names;
    names.tonics = NoteNotation(ItemOf(json, "settings/tonicNames", 3, int(names.tonics)));
    names.questionNotes = NoteNotation(ItemOf(json, "settings/noteNames", 4, int(names.questionNotes)));
    names.avoidSharpDegrees = ItemOf(json, "settings/degreeNames", 2, 1) == 1;
    return names;
}

// A number of the journal as one of the twelve names where it is one of the
// twelve, else as the journal holds it: a row no version of the program writes
// is shown, not named wrongly.
std::optional<int> PitchClassIn(const QVariant& value)
{
    const std::optional<int> number = WholeNumberIn(value);
    return number && *number >= 0 && *number < PitchClassCount ? number : std::nullopt;
}

QString Named(const QVariant& value, const QStringList& names)
{
    const std::optional<int> index = PitchClassIn(value);
    return index ? names[*index] : value.toString();
}

QString YesNo(const QVariant& value)
{
    const std::optional<int> number = WholeNumberIn(value);
    if (!number)
        return value.toString();
    return *number ? QStringLiteral("да") : QStringLiteral("нет");
}

QString Seconds(const QVariant& ms)
{
    bool whole = false;
    const qlonglong value = ms.toLongLong(&whole);
    return whole ? QString::number(value / 1000.0, 'f', 3).replace(u'.', u',') : ms.toString();
}

QString DrillWords(std::optional<DrillMode> mode, const QString& word)
{
    if (!mode)
        return word;
    return *mode == DrillMode::Degree ? QStringLiteral("номер ступени по ноте")
                                      : QStringLiteral("ноту по номеру ступени");
}

QString InputWords(const QString& input)
{
    if (input == u"click")
        return QStringLiteral("мышь");
    if (input == u"piano key")
        return QStringLiteral("клавиатура компьютера");
    if (input == u"midi")
        return QStringLiteral("MIDI-клавиатура");
    if (input == u"voice")
        return QStringLiteral("голос");
    return input;
}

QString ScaleWords(const QString& word)
{
    for (const ScaleMode mode : AllScaleModes)
        if (word == QLatin1String(ScaleModeWord(mode)))
            return ScaleModeName(mode);
    return word;
}

std::optional<DrillMode> ModeOf(const QString& word)
{
    for (DrillMode mode : {DrillMode::Degree, DrillMode::Note})
        if (word == QLatin1String(ModeWord(mode)))
            return mode;
    return std::nullopt;
}

// The local date and time of answers mostly seconds apart. Asking the system
// for a local time may read its zone file every time; so the offset from UTC
// is asked at both ends of the hour a moment falls in, and where the two agree
// it serves every moment of that hour.
class LocalTimes {
public:
    QDateTime At(qint64 utcMs)
    {
        const qint64 hour = utcMs / HourMs;
        if (hour != hour_) {
            hour_ = hour;
            const int first = QDateTime::fromMSecsSinceEpoch(hour * HourMs).offsetFromUtc();
            const int last = QDateTime::fromMSecsSinceEpoch(hour * HourMs + HourMs - 1).offsetFromUtc();
            offsetS_ = first == last ? std::optional<int>(first) : std::nullopt;
        }
        return offsetS_ ? QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, *offsetS_)
                        : QDateTime::fromMSecsSinceEpoch(utcMs);
    }

private:
    static constexpr qint64 HourMs = 3600 * 1000;
    qint64 hour_ = -1;
    std::optional<int> offsetS_;
};

// 9999-12-31 23:59:59.999 UTC: a date in four digits.
constexpr qint64 LatestMs = 253402300799999;

QStringList Fields(const QSqlQuery& row, const SessionNames& names, LocalTimes& times)
{
    bool timed = false;
    const qint64 answeredMs = row.value(AnsweredUtcMs).toLongLong(&timed);
    timed = timed && answeredMs >= 0 && answeredMs <= LatestMs;
    const QDateTime answered = timed ? times.At(answeredMs) : QDateTime();
    const QString modeWord = row.value(Mode).toString();
    const std::optional<DrillMode> mode = ModeOf(modeWord);
    const QString tonic = Named(row.value(Tonic), NoteNamesByNotation(names.tonics));
    const std::optional<int> item = PitchClassIn(row.value(Item));

    // The item in the spelling the session chose for questions; the answer as
    // its keypad button is captioned.
    QString asked = row.value(Item).toString();
    QString answer = row.value(Answer).toString();
    if (mode && item)
        asked = NextItemText(*mode, *item, NoteNamesByNotation(names.questionNotes, tonic), names.avoidSharpDegrees);
    if (mode)
        answer = Named(row.value(Answer), *mode == DrillMode::Degree ? DegreeNames : BothNames);

    return {
        timed ? answered.toString(QStringLiteral("yyyy-MM-dd")) : row.value(AnsweredUtcMs).toString(),
        timed ? answered.toString(QStringLiteral("HH:mm:ss")) : QString(),
        row.value(SessionId).toString(),
        row.value(QuestionId).toString(),
        DrillWords(mode, modeWord),
        tonic,
        ScaleWords(row.value(Scale).toString()),
        asked,
        answer,
        YesNo(row.value(Right)),
        Seconds(row.value(AnswerMs)),
        YesNo(row.value(ByEar)),
        YesNo(row.value(FromReview)),
        InputWords(row.value(Input).toString()),
    };
}

QByteArray Line(const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted << CsvField(field);
    return (quoted.join(QChar(Separator)) + QStringLiteral("\r\n")).toUtf8();
}

// The system's words go to the log; the learner reads what to do about it.
QString FileFailure(const QSaveFile& file)
{
    qWarning("CSV export to %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return QStringLiteral("На диске не хватило места.");
    case QFileDevice::PermissionsError:
        return QStringLiteral("Нет прав на запись в эту папку или на замену этого файла.");
    default:
        return QStringLiteral("Файл не удалось создать. Проверьте, что папка существует, в неё можно записывать "
                              "и под этим именем нет папки.");
    }
}

QString ReadFailure(const QSqlQuery& query)
{
    qWarning("CSV export, reading the journal: %s", qPrintable(query.lastError().text()));
    return QStringLiteral("Дневник занятий не удалось прочитать.");
}

}   // namespace

QString CsvField(const QString& value)
{
    if (!value.contains(Separator) && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString ExportJournalCsv(const QString& journalPath, const QString& csvPath)
{
    QString failure;
    const bool read = WithReadOnlyJournal(journalPath, [&csvPath, &failure](QSqlDatabase& database) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!query.exec(QString::fromLatin1(Sessions))) {
            failure = ReadFailure(query);
            return false;
        }
        QHash<qint64, SessionNames> sessions;
        while (query.next())
            sessions.insert(query.value(0).toLongLong(), NamesOf(query.value(1).toString()));
        if (!query.exec(QString::fromLatin1(Answers))) {
            failure = ReadFailure(query);
            return false;
        }
        LocalTimes times;
        QSaveFile file(csvPath);
        if (!file.open(QIODevice::WriteOnly)) {
            failure = FileFailure(file);
            return false;
        }
        file.write("\xEF\xBB\xBF");   // without it a spreadsheet takes the Cyrillic for another code page
        file.write(Line(Header));
        while (query.next())
            file.write(Line(Fields(query, sessions.value(query.value(SessionId).toLongLong()), times)));
        if (query.lastError().isValid()) {
            failure = ReadFailure(query);
            return false;
        }
        if (!file.commit())
            failure = FileFailure(file);
        return failure.isEmpty();
    });
    if (!read && failure.isEmpty())
        failure = QStringLiteral("Дневник занятий не открылся.");
    return failure;
}
