/*
 * Small text helpers for splitting, joining, quoting, trimming and reading Booleans, plus
 * near-miss matching of names. JoinCommaText and SplitCommaText form a pair: quoting with doubled
 * inner quotes lets any list of names survive a round trip, empty names included. TrimBlanks
 * treats only characters up to the blank as blank; SplitString and BoolOfText build on it.
 * SlipDistance computes a bounded edit distance with neighbour swaps, which IsNearMiss and
 * NearestText both use.
 */
#include "base/UStrUtils.h"

#include <algorithm>
#include <cstdlib>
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
    // When nothing was trimmed the text is returned as given. An empty text also lands here, since
    // last starts at -1.
    if (first == 0 && last == text.size() - 1)
        return text;
    // An all-blank text leaves first past last, so mid yields an empty string.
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
    // An empty separator would match at every position, so it is skipped and the whole trimmed
    // text becomes the one item.
    if (!separator.isEmpty()) {
        for (qsizetype at = trimmed.indexOf(separator); at >= 0; at = trimmed.indexOf(separator, start)) {
            // Items are not trimmed one by one: "a ; b" split at ";" gives "a " and " b".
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
        // Doubled quotes are undone only when the text is fully enclosed: "\"a\"\"b\"" gives a"b.
        result.replace(QString(2, quote), QString(quote));
    } else if (!result.isEmpty() && result.front() == quote) {
        result.remove(0, 1);
    } else if (!result.isEmpty() && result.back() == quote) {
        result.chop(1);
    }
    // Undoubling can leave exactly two quotes, as six quotes in a row do (four inside, then two),
    // and that result is read as empty.
    if (result == QString(2, quote))
        return QString();
    return result;
}

namespace {

const QChar Quote = QLatin1Char('"');

bool NeedsQuotes(const QString &name) {
    for (QChar c : name) {
        // Any space, not only those up to the blank: reading trims every space around a bare name.
        if (c == QLatin1Char(',') || c == Quote || c.unicode() <= ' ' || c.isSpace())
            return true;
    }
    // An empty name must be quoted, or joining would leave nothing between commas that marks it.
    return name.isEmpty();
}

} // namespace

QString JoinCommaText(const QStringList &names) {
    QStringList parts;
    parts.reserve(names.size());
    for (const QString &name : names) {
        if (NeedsQuotes(name))
            parts.append(Quote + QString(name).replace(Quote, QStringLiteral("\"\"")) + Quote);
        else
            parts.append(name);
    }
    return parts.join(QLatin1Char(','));
}

QStringList SplitCommaText(const QString &text) {
    QStringList names;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // Only characters up to the blank are skipped here, matching what NeedsQuotes treats as
        // blank.
        while (i < n && text.at(i).unicode() <= ' ')
            ++i;
        QString name;
        if (i < n && text.at(i) == Quote) {
            ++i;
            while (i < n) {
                if (text.at(i) == Quote) {
                    if (i + 1 < n && text.at(i + 1) == Quote) {
                        name += Quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += text.at(i++);
            }
            // Any text after the closing quote and before the next comma is dropped.
            while (i < n && text.at(i) != QLatin1Char(','))
                ++i;
        } else {
            const qsizetype comma = text.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            // An unquoted name is trimmed with QString::trimmed, which also removes other white
            // space, so NeedsQuotes quotes every space.
            name = text.mid(i, end - i).trimmed();
            i = end;
        }
        names.append(name);
        // A comma at the very end starts no further name, so "a," reads as just "a", while "a,,"
        // gives "a" and "".
        if (i < n && text.at(i) == QLatin1Char(','))
            ++i;
    }
    return names;
}

QStringList SplitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break: "a\r\nb\n" gives "a" and "b", and "\n" gives one empty line.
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
    // The search resumes after each match, so "aa" occurs twice in "aaaa", not three times.
    for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + sub.size()))
        ++count;
    return count;
}

QString BytesToHex(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString TextAfter(const QString &text, const QString &marker) {
    // An empty marker counts as absent, so the result is empty rather than the whole text.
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
    // Dropping more characters than the text holds leaves it empty.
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
    // A negative head length is clamped to zero; a non-positive tail length adds no tail.
    return text.left(qMax(0, headLength)) + QStringLiteral("   ......   ") + RightChars(text, tailLength);
}

QString BoolToIniText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString BoolToCompositeText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TextToBool(const QString &text, bool defaultValue) {
    return BoolOfText(text).value_or(defaultValue);
}

std::optional<bool> BoolOfText(const QString &text) {
    const QString trimmed = TrimBlanks(text);
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // Integers are read after trimming, so " -1 " is true and "2" is true; "yes" or a number too
    // large for a long long gives nothing.
    const qlonglong number = trimmed.toLongLong(&ok);
    return ok ? std::optional<bool>(number != 0) : std::nullopt;
}

namespace {

//! How far one name is from the other when it looks like a slip of it -- they differ, but by at most
//! one edit for names of up to four characters and two for longer ones (an edit adds, drops or
//! changes one character, or swaps two neighbours), letter case aside; nothing otherwise.
std::optional<qsizetype> SlipDistance(const QString &name, const QString &other) {
    const QString a = name.toCaseFolded();
    const QString b = other.toCaseFolded();
    // The bound depends on the shorter name: "id" against "ix" allows 1, "Colum" against "Column"
    // allows 2.
    const qsizetype allowed = std::min(a.size(), b.size()) <= 4 ? 1 : 2;
    // Equal names are no slip, and a length gap above the bound cannot be closed within it.
    if (a == b || std::abs(a.size() - b.size()) > allowed)
        return std::nullopt;
    // Edit distance with swaps of neighbours, three rows of the table at a time.
    std::vector<qsizetype> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Rotating the rows leaves before as row i-1 and previous as row i; current is overwritten
        // in the next pass.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    // After the last row, previous holds the full distance; an empty name leaves row 0, where the
    // distance is b's length.
    return previous[b.size()] <= allowed ? std::optional<qsizetype>(previous[b.size()]) : std::nullopt;
}

} // namespace

bool IsNearMiss(const QString &name, const QString &other) {
    return SlipDistance(name, other).has_value();
}

QString NearestText(const QString &text, const QStringList &candidates) {
    QString nearest;
    qsizetype best = 0;
    for (const QString &candidate : candidates) {
        const std::optional<qsizetype> distance = SlipDistance(text, candidate);
        // Only a strictly smaller distance replaces the current pick, so the first of equally near
        // candidates wins.
        if (distance && (nearest.isEmpty() || *distance < best)) {
            best = *distance;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace tessaline
