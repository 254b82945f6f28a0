// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpokenNames.h"

#include "tables/Plural.h"

#include <QStringList>

namespace {

// Puts note names, degree names, questions and times into Russian words. A name is split at "/" by
// SpokenSpellings, each spelling is spoken by one of three small functions, and the results are
// joined again. An empty result means that the text is no name; the public name functions then
// return their argument unchanged, so typed text passes through. The sentences for questions and
// times are put together from those names and from counted nouns.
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
    // No sign is a valid case and gives an empty string that is not null, while an unknown sign
    // gives a null one. Callers tell the two apart with isNull, so this literal must not become
    // QString().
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
    // One bad spelling voids the whole name: "C/x" gives nothing rather than half an answer. An
    // empty name splits into one empty spelling, which each of the three functions refuses.
    QStringList spoken;
    for (const QString& spelling : name.split(u'/')) {
        const QString word = part(spelling);
        if (word.isEmpty())
            return QString();
        spoken << word;
    }
    return spoken.join(QStringLiteral(" или "));
}

// "Db" is "ре" and "бемоль" joined by a hyphen; a bare "D" is "ре" alone. Everything after the
// first letter must be a single sign, so "Dbb" is refused.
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

// Keeps the digit for the voice to read: "2b" becomes "2 бемоль". Only one digit is allowed, since
// in "12" the "2" would have to be a sign.
QString SpokenDegree(const QString& spelling)
{
    if (spelling.isEmpty() || !spelling.front().isDigit())
        return QString();
    const QString sign = Accidental(QStringView(spelling).mid(1));
    if (sign.isNull())
        return QString();
    return sign.isEmpty() ? spelling.left(1) : spelling.left(1) + u' ' + sign;
}

// "4" as "четвёртая", "2b" as "пониженная вторая".
QString OrdinalDegree(const QString& spelling)
{
    static const char* const Ordinals[] = {"первая", "вторая", "третья", "четвёртая", "пятая", "шестая", "седьмая"};
    // Empty text gives 0 and a character that is no digit gives -1; both are refused below before
    // the number is used as an index.
    const int number = spelling.isEmpty() ? 0 : spelling.front().digitValue();
    const QString sign = Accidental(QStringView(spelling).mid(1));
    if (number < 1 || number > 7 || sign.isNull())
        return QString();
    const QString ordinal = QString::fromUtf8(Ordinals[number - 1]);
    if (sign.isEmpty())
        return ordinal;
    // The sign is known to be "#" or "b" here, so whatever is not "#" is lowered.
    return (spelling.mid(1) == u"#" ? QStringLiteral("повышенная ") : QStringLiteral("пониженная ")) + ordinal;
}

QString CountedWords(qint64 count, const char* one, const char* few, const char* many)
{
    return Counted(count, QString::fromUtf8(one), QString::fromUtf8(few), QString::fromUtf8(many));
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

QString SpokenDegreeWords(const QString& name)
{
    const QString spoken = SpokenSpellings(name, OrdinalDegree);
    // The noun is added once, after both spellings have been joined.
    return spoken.isEmpty() ? name : spoken + QStringLiteral(" ступень");
}

QString SpokenQuestion(const QString& tonic, const QString& item, bool itemIsDegree)
{
    const QString asked = itemIsDegree ? QStringLiteral("ступень ") + SpokenDegreeName(item)
                                       : QStringLiteral("нота ") + SpokenNoteName(item);
    return SpokenNoteName(tonic) + QStringLiteral(": ") + asked + u'?';
}

QString SpokenQuestionByEar(const QString& tonic, int number)
{
    // The number is filled in first and the tonic last, so a percent sign typed into the tonic box
    // is not taken for a place to fill.
    return QStringLiteral("Вопрос %1 на слух, тоника %2").arg(number).arg(SpokenNoteName(tonic));
}

// A part that is zero is not said, unless both are.
QString SpokenDuration(qint64 seconds)
{
    // 90 gives "1 минута 30 секунд", 120 gives "2 минуты" and 0 gives "0 секунд".
    const QString minutes = CountedWords(seconds / 60, "минута", "минуты", "минут");
    const QString rest = CountedWords(seconds % 60, "секунда", "секунды", "секунд");
    if (seconds < 60)
        return rest;
    return seconds % 60 == 0 ? minutes : minutes + u' ' + rest;
}

QString SpokenClockText(const QString& clockText)
{
    const QStringList parts = clockText.split(u':');
    bool minutesRead = false;
    bool secondsRead = false;
    // A missing part reads as empty text, which is no number, so text without a colon is refused
    // below and returned as it came.
    const qint64 minutes = parts.value(0).toLongLong(&minutesRead);
    const qint64 seconds = parts.value(1).toLongLong(&secondsRead);
    // The seconds must stay below 60, so "1:75" is returned unchanged; the minutes have no upper
    // limit, and "125:05" becomes 7505 seconds.
    if (parts.size() != 2 || !minutesRead || !secondsRead || minutes < 0 || seconds < 0 || seconds >= 60)
        return clockText;
    return SpokenDuration(minutes * 60 + seconds);
}

QString SpokenTimeAndCounts(qint64 seconds, int right, int wrong)
{
    // Each call of arg fills the lowest place still open, so their order must follow the sentence:
    // the time, the right answers, the wrong ones.
    return QStringLiteral("Прошло времени: %1. Правильных ответов: %2. Неправильных ответов: %3.")
        .arg(SpokenDuration(seconds))
        .arg(right)
        .arg(wrong);
}
