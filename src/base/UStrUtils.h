#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tessaline {

//! Removes every character up to and including the blank (control characters, tabs, line breaks)
//! from both ends; other white space such as a no-break blank is content and stays.
QString TrimBlanks(const QString &text);

//! Trims the text, then cuts it at every occurrence of the separator; the remainder is always the
//! last item, so an empty text gives one empty item and "a;" split at ";" gives "a" and "".
QStringList SplitString(const QString &text, const QString &separator);
void SplitString(const QString &text, const QString &separator, QStringList &list);

//! Removes one pair of surrounding quotes and undoes doubled quotes inside; a lone leading or
//! trailing quote is dropped; a result that is just the bare pair becomes empty.
QString DequoteString(const QString &text, QChar quote);

//! Names joined by ","; a name that holds a ",", a double quote or a character up to the blank is
//! written in double quotes with inner quotes doubled.
QString JoinCommaText(const QStringList &names);
//! The names of a text JoinCommaText wrote; blanks around an unquoted name are dropped.
QStringList SplitCommaText(const QString &text);

//! The lines of a text; CR LF, LF and CR each end a line, and a line break at the very end does
//! not start another (empty) line.
QStringList SplitLines(const QString &text);

//! Non-overlapping occurrences; an empty sub-text occurs nowhere.
int CountOccurrences(const QString &sub, const QString &text);

//! Two upper-case hexadecimal digits per byte, in order.
QString BytesToHex(const QByteArray &bytes);

//! The part after / before the first occurrence of the marker; empty when the marker is absent.
QString TextAfter(const QString &text, const QString &marker);
QString TextBefore(const QString &text, const QString &marker);
//! TextBefore(TextAfter(text, left), right).
QString TextBetween(const QString &text, const QString &left, const QString &right);

QString PadLeft(const QString &text, int width, QChar character);
//! Every CR and every LF becomes one blank.
QString LineBreaksToBlanks(const QString &text);
QString RightChars(const QString &text, int count);
QString DropRightChars(const QString &text, int count);
QString DropTrailingChar(const QString &text, QChar character);

//! The text itself when it is at most maxLength long, else its head, "   ......   " and its tail.
QString AbbreviateMiddle(const QString &text, int maxLength, int headLength, int tailLength);

//! Booleans as ini files write them: "1" and "0".
QString BoolToIniText(bool value);
//! Booleans as composite texts and name=value lists write them: "-1" and "0".
QString BoolToCompositeText(bool value);
//! True for "true" in any case or a nonzero integer, false for "false" or zero; any other text
//! (empty included) gives the default.
bool TextToBool(const QString &text, bool defaultValue = false);
//! The Boolean a text names as TextToBool reads it; nothing for any other text.
std::optional<bool> BoolOfText(const QString &text);

//! Whether one name looks like a slip of the other: they differ, but by at most one edit for
//! names of up to four characters and two for longer ones (an edit adds, drops or changes one
//! character, or swaps two neighbours), letter case aside.
bool IsNearMiss(const QString &name, const QString &other);
//! The candidate the text is the nearest slip of (IsNearMiss), the first of equally near ones; empty
//! when it is a slip of none.
QString NearestText(const QString &text, const QStringList &candidates);

} // namespace tessaline
