// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpokenFigures.h"

#include "tables/NameTables.h"
#include "tables/Plural.h"
#include "tables/SpokenNames.h"

#include <QLocale>

namespace {

// The noun forms go in the order used after 1, 2 and 5, here in place of a % sign.
QString Percent(int percent)
{
    return Counted(percent, QStringLiteral("процент"), QStringLiteral("процента"), QStringLiteral("процентов"));
}

QString Questions(int count)
{
    return Counted(count, QStringLiteral("вопрос"), QStringLiteral("вопроса"), QStringLiteral("вопросов"));
}

}   // namespace

// Returns five cells in either case, so the columns stay aligned; `degree` indexes DegreeNames
// directly and must lie within it.
QStringList SpokenDegreeRow(int degree, const Tally& tally)
{
    const QString name = SpokenDegreeWords(DegreeNames[degree]);
    // Without questions there is no share or median to tell: the first cell says so and four empty
    // ones fill the row.
    if (tally.questions == 0)
        return {name + QStringLiteral(": вопросов не было"), QString(), QString(), QString(), QString()};
    const QLocale russian(QLocale::Russian);
    // A median of 2340 ms reads "2,3 секунды": a decimal fraction takes this one noun form, so it
    // needs no Counted. With nothing solved, words replace the median.
    return {name + QStringLiteral(": ") + Questions(tally.questions),
            Percent(tally.PercentFirstTry()) + QStringLiteral(" верно с первого раза"),
            tally.solved ? QStringLiteral("медиана %1 секунды").arg(russian.toString(tally.medianMs / 1000.0, 'f', 1))
                         : QStringLiteral("верных ответов нет"),
            Counted(tally.wrong, QStringLiteral("ошибка"), QStringLiteral("ошибки"), QStringLiteral("ошибок")),
            Counted(tally.answers, QStringLiteral("ответ"), QStringLiteral("ответа"), QStringLiteral("ответов"))};
}

QString SpokenConfusion(int asked, int answered, int count)
{
    // Both names go in at one pass, then the count fills the marker left, %3.
    return QStringLiteral("спрошена %1, ответ %2: %3")
        .arg(SpokenDegreeWords(DegreeNames[asked]), SpokenDegreeWords(DegreeNames[answered]))
        .arg(count);
}

QString SpokenDays(const std::vector<DayTally>& days)
{
    if (days.empty())
        return QStringLiteral("По дням: за этот период вопросов не было.");
    const QLocale russian(QLocale::Russian);
    QStringList spoken;
    // Days keep the order given; the date names no year.
    for (const DayTally& day : days)
        spoken << QStringLiteral("%1: %2, %3 верно с первого раза")
                      .arg(russian.toString(day.day, QStringLiteral("d MMMM")), Questions(day.tally.questions),
                           Percent(day.tally.PercentFirstTry()));
    // Semicolons part the days, since commas already part the figures within one.
    return QStringLiteral("По дням: ") + spoken.join(QStringLiteral("; ")) + u'.';
}
