#pragma once

#include <QString>
#include <QStringView>

namespace tessaline {

// The texts of Oracle scripts that SQL*Plus and SQL*Loader read back exactly: literals split into
// short lines, control characters as CHR(n), the limits of Oracle's column types. Pure text work.

//! SQL*Plus refuses a line longer than this.
constexpr int SqlPlusLineLimit = 2499;

//! How a text value is written: a VARCHAR2-like literal, a national N'...' literal, or the same built
//! from TO_CLOB / TO_NCLOB pieces, which a large-object column needs beyond a literal's 4,000 bytes.
enum class TOracleTextForm { Char, NChar, Clob, NClob };

//! UTF-8 bytes of the text.
qsizetype Utf8Length(QStringView text);
//! Characters of the text, a surrogate pair counting once.
qsizetype CharacterCount(QStringView text);

//! Appends the value as an expression that SQL*Plus reads back unchanged: quoted pieces of at most
//! 1,000 bytes joined by "||" on lines of their own, quotes doubled, line breaks and other control
//! characters as CHR(n) (NCHR(n) in the national forms), so that no line of a statement ends in ";",
//! stands alone as "/" or "." or runs over SqlPlusLineLimit. An empty value is ''.
void AppendTextExpression(QString &out, QStringView value, TOracleTextForm form);
//! The form of a large-object column's value: the plain form while a literal holds it (4,000 bytes;
//! 2,000 characters for the national one), else its TO_CLOB / TO_NCLOB form.
TOracleTextForm FormForValue(TOracleTextForm columnForm, QStringView value);

//! The bytes (one per character, 0-255) as upper-case hexadecimal digits.
QString HexText(QStringView bytes);
//! Appends HEXTORAW of the bytes as quoted pieces of hexadecimal digits on lines of their own.
void AppendRawExpression(QString &out, QStringView bytes);

//! What an Oracle column type text allows: text lengths in bytes or characters, number precision
//! and scale. -1 where the type sets no such limit.
struct TOracleColumnLimits {
    int MaxBytes = -1;
    int MaxChars = -1;
    //! MaxChars counts UTF-16 code units, as the national character set AL16UTF16 does: a character
    //! outside the first plane counts twice.
    bool CountsCodeUnits = false;
    //! NUMBER(p,s): p digits, s of them after the point; a NUMBER without precision holds 38.
    int Precision = -1;
    int Scale = 0;
    bool IsNumber = false;

    //! The limits of "varchar2(50)", "varchar2(20 char)", "nvarchar2(10)", "raw(16)", "number(18,2)",
    //! "integer", ... Length limits assume a database in AL32UTF8 with byte length semantics.
    static TOracleColumnLimits Of(const QString &typeText);
    //! Oracle's error for a text that does not fit, empty when it does.
    QString TextFault(QStringView value, bool bytesAreCharacters) const;
    //! Oracle's error for a number text (as the statement builder writes numbers) that does not fit,
    //! empty when it does.
    QString NumberFault(QStringView number) const;
};

//! Oracle's error for a date text whose year lies before 4712 BC (a leading "-" year or a "BC"
//! year), which no Oracle date holds; empty for any other text.
QString DateYearFault(QStringView value);

} // namespace tessaline
