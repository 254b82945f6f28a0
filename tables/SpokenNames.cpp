// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpokenNames.h"

#include <QStringList>

namespace {

QString Solfege(QChar letter)
{
    switch (letter.unicode()) {
    case u'C':
        return QStringLiteral("до");
    case u'D':
        return QStringLiteral("ре");
    case u'E':
        return QStringLiteral("ми");
    case u'F':
        return QStringLiteral("фа");
    case u'G':
        return QStringLiteral("соль");
    case u'A':
        return QStringLiteral("ля");
    case u'B':
        return QStringLiteral("си");
    default:
        return QString();
    }
}

// "#" and "b" after a letter or a number: the sign in words, or nothing for
// text that is not a sign.
QString Accidental(QStringView sign)
{
    if (sign.isEmpty())
        return QStringLiteral("");
    if (sign == u"#")
        return QStringLiteral("диез");
    if (sign == u"b")
        return QStringLiteral("бемоль");
    return QString();
}

// Each spelling of a name spoken by `part`, joined by "или"; empty when one
// of them is not a name.
template <typename Part> QString SpokenSpellings(const QString& name, Part part)
{
    QStringList spoken;
    for (const QString& spelling : name.split(u'/')) {
        const QString word = part(spelling);
        if (word.isEmpty())
            return QString();
        spoken << word;
    }
    return spoken.join(QStringLiteral(" или "));
}

QString SpokenNote(const QString& spelling)
{
    if (spelling.isEmpty())
        return QString();
    const QString letter = Solfege(spelling.front());
    const QString sign = Accidental(QStringView(spelling).mid(1));
    if (letter.isEmpty() || sign.isNull())
        return QString();
    return sign.isEmpty() ? letter : letter + u'-' + sign;
}

QString SpokenDegree(const QString& spelling)
{
    if (spelling.isEmpty() || !spelling.front().isDigit())
        return QString();
    const QString sign = Accidental(QStringView(spelling).mid(1));
    if (sign.isNull())
        return QString();
    return sign.isEmpty() ? spelling.left(1) : spelling.left(1) + u' ' + sign;
}

// The Russian plural of a count: 1 минута, 2 минуты, 5 минут, 11 минут, 21 минута.
QString Counted(qint64 count, const char* one, const char* few, const char* many)
{
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    const char* word = (lastTwo >= 11 && lastTwo <= 14) ? many
        : last == 1                                     ? one
        : (last >= 2 && last <= 4)                      ? few
                                                        : many;
    return QString::number(count) + u' ' + QString::fromUtf8(word);
}

}   // namespace

QString SpokenNoteName(const QString& name)
{
    const QString spoken = SpokenSpellings(name, SpokenNote);
    return spoken.isEmpty() ? name : spoken;
}

QString SpokenDegreeName(const QString& name)
{
    const QString spoken = SpokenSpellings(name, SpokenDegree);
    return spoken.isEmpty() ? name : spoken;
}

QString SpokenQuestion(const QString& tonic, const QString& item, bool itemIsDegree)
{
    const QString asked = itemIsDegree ? QStringLiteral("ступень ") + SpokenDegreeName(item)
                                       : QStringLiteral("нота ") + SpokenNoteName(item);
    return SpokenNoteName(tonic) + QStringLiteral(": ") + asked + u'?';
}

QString SpokenQuestionByEar(const QString& tonic, int number)
{
    return QStringLiteral("Вопрос %1 на слух, тоника %2").arg(number).arg(SpokenNoteName(tonic));
}

QString SpokenDuration(qint64 seconds)
{
    return Counted(seconds / 60, "минута", "минуты", "минут") + u' '
        + Counted(seconds % 60, "секунда", "секунды", "секунд");
}

QString SpokenTimeAndCounts(qint64 seconds, int right, int wrong)
{
    return QStringLiteral("Прошло времени: %1. Правильных ответов: %2. Неправильных ответов: %3.")
        .arg(SpokenDuration(seconds))
        .arg(right)
        .arg(wrong);
}
