#include "base/UStrUtils.h"

#include <algorithm>
#include <vector>

namespace tessaline {

namespace {

bool IsBlank(QChar c) {
    return c.unicode() <= u' ';
}

} // namespace

QString TrimBlanks(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && IsBlank(text.at(first)))
        ++first;
    while (last >= first && IsBlank(text.at(last)))
        --last;
    if (first == 0 && last == text.size() - 1)
        return text;
    return text.mid(first, last - first + 1);
}

QStringList SplitString(const QString &text, const QString &separator) {
    QStringList list;
    SplitString(text, separator, list);
    return list;
}

void SplitString(const QString &text, const QString &separator, QStringList &list) {
    list.clear();
    const QString trimmed = TrimBlanks(text);
    qsizetype start = 0;
    if (!separator.isEmpty()) {
        for (qsizetype at = trimmed.indexOf(separator); at >= 0; at = trimmed.indexOf(separator, start)) {
            list.append(trimmed.mid(start, at - start));
            start = at + separator.size();
        }
    }
    list.append(trimmed.mid(start));
}

QString DequoteString(const QString &text, QChar quote) {
    QString result = text;
    if (result.size() >= 2 && result.front() == quote && result.back() == quote) {
        result = result.mid(1, result.size() - 2);
        result.replace(QString(2, quote), QString(quote));
    } else if (!result.isEmpty() && result.front() == quote) {
        result.remove(0, 1);
    } else if (!result.isEmpty() && result.back() == quote) {
        result.chop(1);
    }
    if (result == QString(2, quote))
        return QString();
    return result;
}

QStringList SplitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

int CountOccurrences(const QString &sub, const QString &text) {
    if (sub.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + sub.size()))
        ++count;
    return count;
}

QString BytesToHex(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString TextAfter(const QString &text, const QString &marker) {
    const qsizetype at = marker.isEmpty() ? -1 : text.indexOf(marker);
    return at < 0 ? QString() : text.mid(at + marker.size());
}

QString TextBefore(const QString &text, const QString &marker) {
    const qsizetype at = marker.isEmpty() ? -1 : text.indexOf(marker);
    return at < 0 ? QString() : text.left(at);
}

QString TextBetween(const QString &text, const QString &left, const QString &right) {
    return TextBefore(TextAfter(text, left), right);
}

QString PadLeft(const QString &text, int width, QChar character) {
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), character) + text;
}

QString LineBreaksToBlanks(const QString &text) {
    QString result = text;
    for (QChar &c : result) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return result;
}

QString RightChars(const QString &text, int count) {
    return count <= 0 ? QString() : text.right(count);
}

QString DropRightChars(const QString &text, int count) {
    if (count <= 0)
        return text;
    return text.left(qMax<qsizetype>(0, text.size() - count));
}

QString DropTrailingChar(const QString &text, QChar character) {
    if (!text.isEmpty() && text.back() == character)
        return text.left(text.size() - 1);
    return text;
}

QString AbbreviateMiddle(const QString &text, int maxLength, int headLength, int tailLength) {
    if (text.size() <= maxLength)
        return text;
    return text.left(qMax(0, headLength)) + QStringLiteral("   ......   ") + RightChars(text, tailLength);
}

namespace {

//! Letters inserted, removed, replaced or swapped with their neighbour to turn one text into the
//! other (optimal string alignment distance).
int EditDistance(const QString &left, const QString &right) {
    const qsizetype columns = right.size() + 1;
    std::vector<int> previous2(columns), previous(columns), current(columns);
    for (qsizetype j = 0; j < columns; ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= left.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j < columns; ++j) {
            const int cost = left[i - 1] == right[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && left[i - 1] == right[j - 2] && left[i - 2] == right[j - 1])
                current[j] = std::min(current[j], previous2[j - 2] + 1);
        }
        std::swap(previous2, previous);
        std::swap(previous, current);
    }
    return previous[columns - 1];
}

} // namespace

QString NearestText(const QString &text, const QStringList &candidates) {
    const QString lower = text.toLower();
    const int allowed = std::min(2, int((lower.size() - 1) / 2));
    QString nearest;
    int best = allowed + 1;
    for (const QString &candidate : candidates) {
        const int distance = EditDistance(lower, candidate.toLower());
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

QString BoolToIniText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString BoolToCompositeText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TextToBool(const QString &text, bool defaultValue) {
    const QString trimmed = TrimBlanks(text);
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    return ok ? number != 0 : defaultValue;
}

} // namespace tessaline
