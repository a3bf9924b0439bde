/*
 * Turns the rows of one destination table into an INSERT script or a SQL*Loader data file with its
 * control file, inside the script folder. BeforeWork must come first: it finds the table in the
 * folder's catalog, renames the session's columns to the table's, decides each column's kind and
 * limits, opens the data file and, for a script, writes its head. Each row then takes BeginRecord,
 * SetValue per column and Write, which renders the row into m_row and appends its UTF-8 bytes.
 * AfterWork writes the last COMMIT, closes the file, writes the control file from the longest
 * values seen and registers the file with the folder.
 */
#include "kinds/oracle/UOracleScriptWriter.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/UDBDictionary.h"
#include "engine/UTableStruct.h"
#include "kinds/oracle/UOracleScriptFolder.h"
#include "log/ULog.h"

#include <QDir>

namespace tessaline {

namespace {

// DateLiteral, NumberLiteral and the render methods compare the statement builder's literal with
// this text to tell a NULL value.
const QString NullText = QStringLiteral("null");
// A column list line breaks before it passes this.
constexpr int ListLineChars = 1000;
// DBMS_LOB.WRITEAPPEND takes at most this many bytes of one HEXTORAW.
constexpr int BlobPieceBytes = 2000;
// The record length field of SQL*Loader's "var" records.
constexpr int RecordLengthDigits = 10;

// Decided by the first letter alone: "nvarchar2(10)" and "nclob" are national, "varchar2(20)" and
// "clob" are not.
bool IsNational(const QString &type) {
    return type.startsWith(QLatin1String("n"), Qt::CaseInsensitive);
}

//! The names joined by ",", on lines that stay short whatever the number of columns.
QString NameList(const std::vector<QString> &names) {
    QString list;
    qsizetype lineStart = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            list += u',';
            // Breaks after the comma when the current line plus the next name would pass
            // ListLineChars: a line of 995 characters and a 10-character name give 1005 > 1000, so
            // the name starts a new line. A name longer than the limit still gets a line of its
            // own.
            if (list.size() - lineStart + names[i].size() > ListLineChars) {
                list += u'\n';
                lineStart = list.size();
            }
        }
        list += names[i];
    }
    return list;
}

//! The text inside an SQL*Loader field enclosed in double quotes.
void AppendEnclosed(QString &out, QStringView value) {
    // A double quote inside the value is doubled, as SQL*Loader reads a doubled enclosure
    // character as one: a"b becomes "a""b".
    out += u'"';
    for (const QChar c : value) {
        out += c;
        if (c == u'"')
            out += c;
    }
    out += u'"';
}

//! A SQL string of a control file: the statement builder's expression with the field in place of its
//! parameter.
QString ControlExpression(const QString &expression, const QString &param, const QString &quotedName) {
    QString text = expression;
    // Every ":param" in the expression names the control file's field instead, so SQL*Loader binds
    // the field's text where the builder bound its parameter.
    text.replace(u':' + param, u':' + quotedName);
    // Inner double quotes become \" because the whole SQL string is itself enclosed in double
    // quotes, as the quoted field names are.
    return u'"' + text.replace(u'"', QStringLiteral("\\\"")) + u'"';
}

} // namespace

TOracleScriptWriter::TOracleScriptWriter(TOracleScriptFolder &folder) : m_folder(folder) {}

TOracleScriptWriter::~TOracleScriptWriter() = default;

QString TOracleScriptWriter::GetDesc() const {
    // The table part is empty until the table struct is set.
    return QStringLiteral("To Table: ") + (m_tableStruct ? m_tableStruct->TableName() : QString()) +
           QStringLiteral(", ") + m_folder.Describe();
}

void TOracleScriptWriter::BeforeWork() {
    // Per-run state is reset first, so a failed earlier run leaves no open file or counts behind.
    m_file.reset();
    m_rows = 0;
    m_lobFiles = 0;
    RefreshSqlTableStruct();
    if (m_sqlTableStruct.FieldNames.isEmpty())
        throw Exception(QStringLiteral("FieldNames is not init."));
    const QString loadType = m_sqlTableStruct.LoadType.toLower();
    // Refused before any file is opened, so these load types leave nothing in the folder.
    if (loadType == QLatin1String("update") || loadType == QLatin1String("upsert")) {
        throw Exception(QStringLiteral("Load type ") + m_sqlTableStruct.LoadType +
                        QStringLiteral(" needs the rows of a live table; Oracle scripts load Append and "
                                       "Replace: nothing was written"));
    }
    // The catalog refuses a table that the run did not create and no table file describes.
    TOracleScriptCatalog &catalog = m_folder.Catalog();
    const TTableInfo &table = catalog.Table(m_sqlTableStruct.SchemaName, m_sqlTableStruct.TableName);
    // Whether this run created the table; together with Replace it sets the data file's Exact flag
    // in AfterWork.
    m_created = catalog.IsCreated(table.SchemaName, table.TableName);
    m_replace = loadType == QLatin1String("replace");
    // MatchColumns renames the struct's field names to the table's before the builder is prepared
    // and before PlanColumns looks each name up in the table's types.
    MatchColumns(table);
    m_sqlCreator.Prepare();
    PlanColumns(table);

    m_loader = m_folder.Settings().DataForm == TOracleScriptSettings::LoaderForm;
    m_tableName = table.TableName;
    m_qualifiedName = m_sqlCreator.GetQualifiedTableName();
    m_dataFile =
        m_folder.NewFileName(table.TableName, m_loader ? QStringLiteral(".ctl") : QStringLiteral(".sql"));
    // Drops the four characters of ".ctl" or ".sql": a file "orders.ctl" gives base "orders",
    // whose rows then go to "orders.dat" while AfterWork writes "orders.ctl".
    m_baseName = m_dataFile.chopped(4);
    if (m_loader)
        m_dataFile = m_baseName + QStringLiteral(".dat");
    // The file is opened into a local and moved into m_file only once open, so after a failure
    // m_file stays empty and AfterWork writes nothing.
    auto file = std::make_unique<QFile>(m_folder.PathOf(m_dataFile));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Can not create file: ") + file->fileName() + QStringLiteral(", ") +
                        file->errorString());
    m_file = std::move(file);
    std::vector<QString> names;
    for (const TColumn &column : m_columns)
        names.push_back(column.Quoted);
    // Built once; RenderStatement puts each row's values after it.
    m_insertHead = QStringLiteral("insert into ") + m_qualifiedName + QStringLiteral(" (") + NameList(names) +
                   QStringLiteral(")\nvalues (\n");
    if (!m_loader) {
        QString head =
            QStringLiteral("-- The rows of ") + m_qualifiedName + QStringLiteral(", one statement each.\n");
        if (m_replace)
            head += m_sqlCreator.GetDeleteSql() + QStringLiteral(";\n");
        WriteData(head.toUtf8());
    }
}

void TOracleScriptWriter::MatchColumns(const TTableInfo &table) {
    TSqlTableStruct &s = m_sqlTableStruct;
    s.SchemaName = table.SchemaName;
    s.TableName = table.TableName;
    // The session's column names find the table's in any letter case, or as the table creator would
    // have named them; the statement names them as the table does.
    for (QString &name : s.FieldNames) {
        const QString oracleName = m_folder.OracleFieldName(name);
        QString found;
        // Every table column is tested, so when several match, the last one wins.
        for (const QString &own : table.FieldNames) {
            if (own.compare(name, Qt::CaseInsensitive) == 0 || own == oracleName)
                found = own;
        }
        if (found.isEmpty()) {
            throw Exception(QStringLiteral("\"") + name + QStringLiteral("\" is not a column of ") +
                            table.TableName + QStringLiteral(": nothing was written"));
        }
        // The table's name differs from the session's beyond letter case, so the session's date
        // format, null text, type and field type are copied under the table's name for the lookups
        // that follow.
        if (found.compare(name, Qt::CaseInsensitive) != 0) {
            s.DateFormats.SetValue(found, s.DateFormats.Values(name));
            s.NullTexts.SetValue(found, s.NullTexts.Values(name));
            s.FieldDBTypes.SetValue(found, s.FieldDBTypes.Values(name));
            s.SetFieldType(found, s.FieldType(name));
        }
        // FieldNames is changed in place; from here on every lookup uses the table's own column
        // name.
        name = found;
    }
}

void TOracleScriptWriter::PlanColumns(const TTableInfo &table) {
    const TSqlTableStruct &s = m_sqlTableStruct;
    m_columns.clear();
    for (int i = 0; i < s.FieldNames.size(); ++i) {
        const QString &name = s.FieldNames.at(i);
        // The type text is looked up by the matched name; the tests below use its lower-case copy.
        const QString type = table.FieldTypes.Values(name).trimmed();
        const QString lower = type.toLower();
        TColumn column;
        column.Name = name;
        column.Quoted = m_sqlCreator.QuoteName(name);
        column.Limits = TOracleColumnLimits::Of(type);
        column.NotNull = TextToBool(table.NotNulls.Values(name));
        const int nullText = s.NullTexts.IndexOfName(name);
        // No null text for the column leaves a null QString, which IsNullValue reads as "only the
        // empty value is NULL".
        column.NullText = nullText < 0 ? QString() : s.NullTexts.Value(nullText);
        // The order of tests matters: "long raw" is caught as Blob before the "raw" prefix test,
        // and date and number tests come before the text types.
        if (lower == QLatin1String("blob") || lower == QLatin1String("long raw")) {
            column.Kind = TColumnKind::Blob;
        } else if (lower.startsWith(QLatin1String("raw"))) {
            column.Kind = TColumnKind::Raw;
        } else if (m_sqlCreator.IsDateColumn(name)) {
            column.Kind = TColumnKind::Date;
            // The expression is taken by position i, so the builder's value expressions follow the
            // field order.
            column.Expression = m_sqlCreator.SplitTemplate(m_sqlCreator.ValueExpressions().at(i));
        } else if (m_sqlCreator.IsNumericColumn(name) || column.Limits.IsNumber) {
            column.Kind = TColumnKind::Number;
        } else if (lower == QLatin1String("clob") || lower == QLatin1String("nclob")) {
            column.Form = IsNational(lower) ? TOracleTextForm::NClob : TOracleTextForm::Clob;
        } else {
            column.Form = IsNational(lower) ? TOracleTextForm::NChar : TOracleTextForm::Char;
        }
        m_columns.push_back(column);
    }
    // The per-row buffers have one slot per column; m_literals is indexed by column for
    // RenderTemplate.
    m_values.assign(m_columns.size(), QString());
    m_literals.assign(m_columns.size(), TSqlLiteral());
}

void TOracleScriptWriter::BeginRecord() {
    // A column whose value is never set stays empty, which IsNullValue takes as NULL.
    for (QString &value : m_values)
        value = QString();
}

void TOracleScriptWriter::SetValue(int index, const QString &value) {
    m_values.at(index) = value;
}

bool TOracleScriptWriter::IsNullValue(int index, const QString &value) const {
    // Oracle keeps no empty text apart from NULL.
    const QString &nullText = m_columns[index].NullText;
    const bool isNull =
        value.isEmpty() || (!nullText.isNull() && value.compare(nullText, Qt::CaseInsensitive) == 0);
    if (isNull && m_columns[index].NotNull)
        Refuse(index, QString());
    return isNull;
}

void TOracleScriptWriter::Refuse(int index, const QString &message) const {
    const QString column = m_qualifiedName + u'.' + m_columns[index].Quoted;
    // An empty message stands for the NOT NULL case; any other message is Oracle's own fault text
    // with the column added.
    if (message.isEmpty())
        throw Exception(QStringLiteral("ORA-01400: cannot insert NULL into (") + column + u')');
    throw Exception(message + QStringLiteral(" (column ") + column + u')');
}

TSqlLiteral TOracleScriptWriter::DateLiteral(int index, const QString &value) {
    // The year is checked before the builder converts the text, so a year before 4712 BC fails
    // with Oracle's message.
    const QString fault = DateYearFault(value);
    if (!fault.isEmpty())
        Refuse(index, fault);
    TSqlLiteral literal = m_sqlCreator.GetLiteral(index, value);
    if (literal.Text == NullText && m_columns[index].NotNull)
        Refuse(index, QString());
    return literal;
}

TSqlLiteral TOracleScriptWriter::NumberLiteral(int index, const QString &value) {
    TSqlLiteral literal = m_sqlCreator.GetLiteral(index, value);
    if (literal.Text == NullText) {
        if (m_columns[index].NotNull)
            Refuse(index, QString());
        return literal;
    }
    // The precision check runs on the literal as the builder wrote it, not on the raw value.
    const QString fault = m_columns[index].Limits.NumberFault(literal.Text);
    if (!fault.isEmpty())
        Refuse(index, fault);
    return literal;
}

void TOracleScriptWriter::Write() {
    if (!m_file)
        throw Exception(QStringLiteral("TOracleScriptWriter.Write: the data file is not open"));
    if (m_loader)
        RenderRecord();
    else
        RenderStatement();
    ++m_rows;
    // The COMMIT follows the row whose count is a multiple of CommitRows: with 500 it comes after
    // rows 500, 1000 and so on.
    if (!m_loader && m_rows % m_folder.Settings().CommitRows == 0)
        m_row += QStringLiteral("COMMIT;\n");
    WriteData(m_row.toUtf8());
}

void TOracleScriptWriter::RenderStatement() {
    m_row.clear();
    m_block.clear();
    // Quoted names of this row's BLOB columns in column order; the n-th one is written through the
    // PL/SQL variable lobn.
    QStringList lobs;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const TColumn &column = m_columns[i];
        const QString &value = m_values[i];
        if (i > 0)
            m_row += QStringLiteral(",\n");
        switch (column.Kind) {
        case TColumnKind::Number:
            m_row += NumberLiteral(i, value).Text;
            break;
        case TColumnKind::Date: {
            m_literals[i] = DateLiteral(i, value);
            m_row += m_sqlCreator.RenderTemplate(column.Expression, m_literals);
            break;
        }
        case TColumnKind::Blob:
            if (IsNullValue(i, value)) {
                m_row += NullText;
                break;
            }
            // The bytes follow the row's insert, through the locator it returns.
            m_row += QStringLiteral("empty_blob()");
            lobs.append(column.Quoted);
            // The bytes go in pieces of BlobPieceBytes, one character per byte: 4,500 bytes give
            // three writeappend calls of 2000, 2000 and 500.
            for (qsizetype at = 0; at < value.size(); at += BlobPieceBytes) {
                const QStringView piece = QStringView(value).mid(at, BlobPieceBytes);
                m_block +=
                    QStringLiteral("dbms_lob.writeappend(lob%1, %2, ").arg(lobs.size()).arg(piece.size());
                AppendRawExpression(m_block, piece);
                m_block += QStringLiteral(");\n");
            }
            break;
        case TColumnKind::Raw:
        case TColumnKind::Text: {
            if (IsNullValue(i, value)) {
                m_row += NullText;
                break;
            }
            const QString fault = column.Limits.TextFault(value, column.Kind == TColumnKind::Raw);
            if (!fault.isEmpty())
                Refuse(i, fault);
            if (column.Kind == TColumnKind::Raw)
                AppendRawExpression(m_row, value);
            else
                AppendTextExpression(m_row, value, FormForValue(column.Form, value));
            break;
        }
        }
    }
    if (lobs.isEmpty()) {
        // Without BLOB values the row is a plain INSERT ended by ";".
        m_row = m_insertHead + m_row + QStringLiteral(");\n");
        return;
    }
    QString declare = QStringLiteral("declare\n");
    QStringList variables;
    for (int n = 1; n <= lobs.size(); ++n) {
        declare += QStringLiteral("  lob%1 blob;\n").arg(n);
        variables.append(QStringLiteral("lob%1").arg(n));
    }
    // With BLOB values the insert returns each new empty_blob() locator into its variable, the
    // writeappend calls fill them, and the block ends with a "/" line, which SQL*Plus needs to run
    // a PL/SQL unit.
    m_row = declare + QStringLiteral("begin\n") + m_insertHead + m_row + QStringLiteral(")\nreturning ") +
            lobs.join(u',') + QStringLiteral(" into ") + variables.join(u',') + QStringLiteral(";\n") +
            m_block + QStringLiteral("end;\n/\n");
}

void TOracleScriptWriter::RenderRecord() {
    QString record;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        TColumn &column = m_columns[i];
        const QString &value = m_values[i];
        if (i > 0)
            record += u',';
        switch (column.Kind) {
        case TColumnKind::Number: {
            const TSqlLiteral literal = NumberLiteral(i, value);
            if (literal.Text != NullText)
                record += literal.Text;
            break;
        }
        case TColumnKind::Date: {
            const TSqlLiteral literal = DateLiteral(i, value);
            if (literal.Text == NullText)
                break;
            // The field holds the text between the literal's quotes; the control file's expression
            // converts it.
            QString text = literal.Whole ? literal.Text : literal.Text.mid(1, literal.Text.size() - 2);
            AppendEnclosed(record, text.replace(QStringLiteral("''"), QStringLiteral("'")));
            break;
        }
        case TColumnKind::Blob: {
            if (IsNullValue(i, value))
                break;
            const QString folder = m_baseName + QStringLiteral("_lobs");
            const QString name = folder + QStringLiteral("/%1.bin").arg(++m_lobFiles);
            // m_lobFiles counts across all rows, so the folder is created once, at the first BLOB
            // value, and the files are numbered 1.bin, 2.bin and so on.
            if (m_lobFiles == 1 && !QDir().mkpath(m_folder.PathOf(folder)))
                throw Exception(QStringLiteral("Can not create folder: ") + m_folder.PathOf(folder));
            QFile lob(m_folder.PathOf(name));
            // toLatin1 writes one byte per character; a short write fails the row.
            if (!lob.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                lob.write(value.toLatin1()) != value.size())
                throw Exception(QStringLiteral("Can not write file: ") + lob.fileName());
            // The record holds the BLOB file's name; the control file's FILLER field reads it and
            // its LOBFILE clause loads the file.
            AppendEnclosed(record, name);
            break;
        }
        case TColumnKind::Raw:
        case TColumnKind::Text: {
            if (IsNullValue(i, value))
                break;
            const QString fault = column.Limits.TextFault(value, column.Kind == TColumnKind::Raw);
            if (!fault.isEmpty())
                Refuse(i, fault);
            // RAW bytes go as hexadecimal digits, which the control file turns back with hextoraw.
            const QString text = column.Kind == TColumnKind::Raw ? HexText(value) : value;
            // The longest UTF-8 length of each column sets its CHAR(n) in the control file, so
            // AfterWork writes that file only after the last row.
            column.LongestValue = std::max(column.LongestValue, Utf8Length(text));
            AppendEnclosed(record, text);
            break;
        }
        }
    }
    const QByteArray bytes = record.toUtf8();
    // The record's byte length, zero-padded to RecordLengthDigits, leads it as the "var 10" format
    // expects: a 42-byte record gets "0000000042".
    m_row = QStringLiteral("%1").arg(bytes.size(), RecordLengthDigits, 10, QLatin1Char('0'));
    m_row += record;
}

void TOracleScriptWriter::WriteData(const QByteArray &bytes) {
    // A short write fails with the file's error text.
    if (m_file->write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Can not write file: ") + m_file->fileName() + QStringLiteral(", ") +
                        m_file->errorString());
}

void TOracleScriptWriter::AfterWork() {
    // No open file means BeforeWork failed or never ran; nothing is registered.
    if (!m_file)
        return;
    if (!m_loader)
        WriteData("COMMIT;\n");
    // Flushed before reset, which closes the file, so a flush failure is reported instead of lost.
    const bool flushed = m_file->flush();
    m_file.reset();
    if (!flushed)
        throw Exception(QStringLiteral("Can not write file: ") + m_folder.PathOf(m_dataFile));
    TOracleDataFile file;
    file.QualifiedName = m_qualifiedName;
    file.TableName = m_tableName;
    file.Rows = m_rows;
    file.Exact = m_created || m_replace;
    file.Replaces = m_replace;
    file.FileName = m_dataFile;
    if (m_loader) {
        // In loader form the registered file is the control file, with the log and bad files named
        // from the same base.
        file.FileName = m_baseName + QStringLiteral(".ctl");
        file.LogFile = m_baseName + QStringLiteral(".log");
        file.BadFile = m_baseName + QStringLiteral(".bad");
        QFile control(m_folder.PathOf(file.FileName));
        if (!control.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            control.write(ControlFile().toUtf8()) < 0)
            throw Exception(QStringLiteral("Can not write file: ") + control.fileName());
    }
    m_folder.AddDataFile(file);
    TLog::Global().Info(
        QStringLiteral("TOracleScriptWriter: %1 rows of %2 in ").arg(m_rows).arg(m_qualifiedName) +
        m_folder.PathOf(file.FileName));
}

QString TOracleScriptWriter::ControlFile() const {
    QString text =
        QStringLiteral("-- SQL*Loader control file of ") + m_qualifiedName +
        QStringLiteral(": the data file is UTF-8, each record led by its length in bytes, so that\n"
                       "-- commas, quotes and line breaks inside values need no care.\n"
                       "LOAD DATA\nCHARACTERSET AL32UTF8\nLENGTH SEMANTICS BYTE\nINFILE '") +
        m_dataFile + QStringLiteral("' \"var %1\"\n").arg(RecordLengthDigits) +
        (m_replace ? QStringLiteral("REPLACE\n") : QStringLiteral("APPEND\n")) +
        QStringLiteral("INTO TABLE ") + m_qualifiedName +
        QStringLiteral("\nFIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"'\nTRAILING NULLCOLS\n(\n");
    QStringList fields;
    int lobFields = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const TColumn &column = m_columns[i];
        const QString param = m_sqlCreator.GetParamName(int(i));
        switch (column.Kind) {
        case TColumnKind::Number:
            // A number field is read as text; SQL*Loader converts it to the column's type.
            fields.append(column.Quoted + QStringLiteral(" CHAR(255)"));
            break;
        case TColumnKind::Date:
            fields.append(
                column.Quoted + QStringLiteral(" CHAR(255) ") +
                ControlExpression(m_sqlCreator.ValueExpressions().at(int(i)), param, column.Quoted));
            break;
        case TColumnKind::Blob: {
            // Each BLOB column takes two entries: a FILLER field that reads the file name from the
            // record and the column loaded from that file; NULLIF makes an empty name a NULL BLOB.
            const QString filler = QStringLiteral("lob_file_%1").arg(++lobFields);
            fields.append(filler + QStringLiteral(" FILLER CHAR(255)"));
            fields.append(column.Quoted + QStringLiteral(" LOBFILE(") + filler +
                          QStringLiteral(") TERMINATED BY EOF NULLIF ") + filler + QStringLiteral("=BLANKS"));
            break;
        }
        case TColumnKind::Raw:
            fields.append(
                column.Quoted + QStringLiteral(" CHAR(%1) ").arg(column.LongestValue) +
                ControlExpression(QStringLiteral("hextoraw(:") + param + u')', param, column.Quoted));
            break;
        case TColumnKind::Text:
            fields.append(column.Quoted + QStringLiteral(" CHAR(%1)").arg(column.LongestValue));
            break;
        }
    }
    return text + QStringLiteral("  ") + fields.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)\n");
}

} // namespace tessaline
