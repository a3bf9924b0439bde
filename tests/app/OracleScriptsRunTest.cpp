// The program itself converts SQLite databases into Oracle scripts from the command line, in both data
// forms; the files are checked as texts, and the INSERT scripts are read back with the script splitter
// under Oracle's rules.
#include "OracleScriptReading.h"
#include "SessionRunSupport.h"
#include "base/UFolders.h"
#include "db/access/UScriptSplitter.h"
#include "kinds/oracle/UOracleScriptText.h"
#include "session/ULogonBatchFileCreator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QSet>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// The tests start the built program as a separate process at this path, which comes in through the
// TESSALINE_PROGRAM macro.
const QString Program = QStringLiteral(TESSALINE_PROGRAM);

//! One row as a data file holds it: the value texts as Oracle would store them (null QString for
//! NULL), binary values one character per byte.
using TRow = QStringList;

// The whole file is decoded as UTF-8, so LongLines measures lengths with Utf8Length rather than in
// QString units.
QString FileText(const QString &path) {
    return QString::fromUtf8(ReadBytes(path));
}

//! "file:line" of every line of the folder's scripts, control files and shell scripts longer than
//! SQL*Plus reads.
QStringList LongLines(const QString &folder) {
    QStringList found;
    // Without QDirIterator::Subdirectories only files directly in the folder are visited, and only
    // names matching *.sql, *.ctl or *.sh.
    QDirIterator files(folder, {"*.sql", "*.ctl", "*.sh"}, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        // Splitting on "\n" alone leaves any "\r" at the end of its line, where it counts toward
        // the length; a trailing newline yields a final empty piece of length 0.
        const QStringList lines = FileText(path).split(u'\n');
        // Lines are reported 1-based: an overlong third line of run.sql becomes "run.sql:3".
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (Utf8Length(lines.at(i)) > SqlPlusLineLimit)
                found.append(QFileInfo(path).fileName() + QStringLiteral(":%1").arg(i + 1));
    }
    // An empty list means every line fits, which is what the tests compare against.
    return found;
}

//! The statements of an INSERT script under SQL*Plus's rules, each checked to be a row's insert, a
//! row's PL/SQL block, a COMMIT or the delete of Replace; the rows' values in statement order.
QList<TRow> InsertScriptRows(const QString &path, int *commits = nullptr) {
    QList<TRow> rows;
    // Counted here and handed back only through the optional pointer, so callers that pass nothing
    // simply ignore COMMITs.
    int commitCount = 0;
    const QString script = FileText(path);
    // The splitter applies the Oracle provider's script rules, so statements come out as SQL*Plus
    // would run them, and a ";" inside a literal does not end a statement.
    for (const TScriptStatement &statement :
         TScriptSplitter::Split(script, TOracleUniProvider().ScriptRules())) {
        const QString &text = statement.Text;
        // This exact comparison needs the splitter to hand back a plain statement without its ";";
        // a COMMIT written any other way would reach the failure branch below.
        if (text == QLatin1String("COMMIT")) {
            ++commitCount;
            continue;
        }
        // The delete that Replace writes ahead of the rows empties the table and carries no row,
        // so it adds nothing.
        if (text.startsWith(QLatin1String("delete from ")))
            continue;
        TRow row;
        // A plain insert yields one value per listed expression, each evaluated to the text Oracle
        // would store.
        if (text.startsWith(QLatin1String("insert into "))) {
            for (const QString &value : InsertValues(text))
                row.append(EvaluateExpression(value));
        } else if (text.startsWith(QLatin1String("declare\n"))) {
            // A block keeps its last ";" and ran to its "/" line.
            EXPECT_TRUE(text.endsWith(QLatin1String("end;"))) << qPrintable(text.right(40));
            // A block's insert lists its values like a plain insert, but its BLOB values are
            // empty_blob() and get filled through the LOB variables afterwards.
            const QStringList values = InsertValues(text);
            // Takes the single line after "returning ", which names the LOB columns and the
            // variables they go into.
            const QString returning = text.section(QStringLiteral("\nreturning "), 1).section(u'\n', 0, 0);
            // The names before " into " are split at commas in order, so the column listed first
            // is filled through lob1, the second through lob2, and so on.
            const QStringList lobColumns = returning.section(QStringLiteral(" into "), 0, 0).split(u',');
            QHash<QString, QString> lobs; // variable -> bytes
            // Each writeappend yields the variable, the declared byte count and the hextoraw
            // expression; being static, the pattern is compiled only once.
            static const QRegularExpression Append(
                QStringLiteral(R"(dbms_lob\.writeappend\((lob\d+), (\d+), (hextoraw\([^)]*\))\);)"));
            for (auto match = Append.globalMatch(text); match.hasNext();) {
                const auto m = match.next();
                // Each chunk must be exactly as long as its declared count and no longer than 2000
                // bytes, so Bytes(5000) needs at least three appends, concatenated here in script
                // order.
                const QString bytes = EvaluateExpression(m.captured(3));
                EXPECT_EQ(bytes.size(), m.captured(2).toInt());
                EXPECT_LE(bytes.size(), 2000);
                lobs[m.captured(1)] += bytes;
            }
            // The columns listed in the insert, to find the BLOBs among the values.
            const QStringList columns =
                text.section(u'(', 1).section(QStringLiteral(")\nvalues ("), 0, 0).remove(u'\n').split(u',');
            for (qsizetype i = 0; i < values.size(); ++i) {
                // columns.value(i) gives an empty string past the end of the list, and indexOf
                // then gives -1, so such a value is simply evaluated.
                const qsizetype lob = lobColumns.indexOf(columns.value(i));
                // Gathered bytes replace a value only when it is empty_blob() and its column is in
                // the returning list; the variable name is rebuilt as lob(index+1) to match.
                row.append(values.at(i) == QLatin1String("empty_blob()") && lob >= 0
                               ? lobs.value(QStringLiteral("lob%1").arg(lob + 1))
                               : EvaluateExpression(values.at(i)));
            }
        } else {
            // Any other statement fails the test but does not stop the scan; it adds no row.
            ADD_FAILURE() << "not a row's statement: " << qPrintable(text.left(80));
            continue;
        }
        // Only inserts and blocks reach this point, so the rows stay in statement order with the
        // COMMIT and delete left out.
        rows.append(row);
    }
    if (commits)
        *commits = commitCount;
    return rows;
}

//! The records of a SQL*Loader data file of "var 10" records, fields separated by "," and enclosed in
//! double quotes; an empty unenclosed field is NULL. A field naming a LOB file stays its name.
QList<TRow> LoaderRows(const QString &path) {
    // The records are read as raw bytes because each "var 10" length prefix counts bytes, not
    // characters.
    const QByteArray data = ReadBytes(path);
    QList<TRow> rows;
    qsizetype at = 0;
    while (at < data.size()) {
        // The first 10 bytes give the record's length in decimal; a record of 25 bytes moves at
        // forward by 35.
        const int length = data.mid(at, 10).toInt();
        const QString record = QString::fromUtf8(data.mid(at + 10, length));
        at += 10 + length;
        TRow row;
        qsizetype i = 0;
        while (true) {
            QString field;
            if (i < record.size() && record.at(i) == u'"') {
                // An enclosed field starts as an empty but non-null string, so "" stays apart from
                // NULL even when nothing is enclosed.
                field = QStringLiteral("");
                for (++i; i < record.size(); ++i) {
                    // A doubled quote inside the enclosure stands for one literal quote; a single
                    // quote closes the field.
                    if (record.at(i) == u'"' && i + 1 < record.size() && record.at(i + 1) == u'"') {
                        field += u'"';
                        ++i;
                    } else if (record.at(i) == u'"') {
                        ++i;
                        break;
                    } else {
                        field += record.at(i);
                    }
                }
            } else {
                // An unenclosed field runs to the next comma or to the end of the record.
                const qsizetype comma = record.indexOf(u',', i);
                const QString bare = record.mid(i, comma < 0 ? -1 : comma - i);
                // An empty unenclosed field becomes a null QString, meaning NULL; a record ending
                // in "," therefore gets a trailing NULL field, and an empty record gives one NULL
                // field.
                field = bare.isEmpty() ? QString() : bare;
                i = comma < 0 ? record.size() : comma;
            }
            row.append(field);
            // The end of the record closes the row; anywhere else the next character has to be the
            // separating comma.
            if (i >= record.size())
                break;
            EXPECT_EQ(record.at(i), u',') << qPrintable(record.left(80));
            ++i;
        }
        rows.append(row);
    }
    // A final length prefix that claimed more bytes than remain would push at beyond the data size
    // and fail this check.
    EXPECT_EQ(at, data.size());
    return rows;
}

//! The first fields of the rows of a table's bad-rows file.
QStringList BadRowIds(const QString &table) {
    // Matches a first field of decimal digits in double quotes at the start of a line; lines that
    // do not match are skipped.
    static const QRegularExpression First(QStringLiteral("^\"(\\d+)\""));
    QStringList ids;
    // The bad-rows file sits in the product documents folder, named after the lower-cased table,
    // for example "ledger_bad.csv".
    const QString path = GetProductDocumentsFolder() + u'/' + table.toLower() + QStringLiteral("_bad.csv");
    for (const QString &line : FileText(path).split(QStringLiteral("\r\n"))) {
        // A byte-order mark, which can lead only the first line, is dropped before matching.
        const auto match = First.match(line.startsWith(QChar(0xFEFF)) ? line.mid(1) : line);
        if (match.hasMatch())
            ids.append(match.captured(1));
    }
    return ids;
}

//! The expected row count run.sql names for the table.
qint64 ExpectedCount(const QString &runScript, const QString &table) {
    // The "-- expected" comment has to be followed directly by the count select of this very
    // table, so another table's count cannot be picked up.
    const QRegularExpression count(QStringLiteral("-- expected: (\\d+) rows[^\\n]*\\nselect '") + table +
                                   QStringLiteral("' as table_name, count\\(\\*\\) as row_count from "));
    const auto match = count.match(runScript);
    // It gives -1 when run.sql has no such pair, which makes both the EXPECT_EQ and the EXPECT_GT
    // checks fail.
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

class OracleScriptsRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The database classes are set up before every test; each test then writes into a temp
        // folder of its own.
        InitDBClasses();
        m_folder = NewTempFolder(QStringLiteral("oracle-scripts"));
    }

    //! Runs the session into a script folder of the form; the target's other settings as given.
    QStringList Run(const QString &session, const QString &sourceDb, const QString &form,
                    const QStringList &more = {}) {
        // Output folders are named by form and session, such as "out-insert-awkward" for
        // awkward.uld, so the two forms of one test never share a folder.
        m_out = m_folder + QStringLiteral("/out-") + form + u'-' + QFileInfo(session).baseName();
        int exitCode = -1;
        // The extra settings come after the fixed ones; the program's output goes to run.log in
        // the test folder, and the exit code is kept in m_exitCode for the checks.
        const QStringList log = RunProgram(
            Program,
            QStringList{QStringLiteral("session=") + session, QStringLiteral("source_kind=SQLite"),
                        QStringLiteral("target_kind=Oracle"), QStringLiteral("sqlite_database=") + sourceDb,
                        QStringLiteral("oracle_script_folder=") + m_out,
                        QStringLiteral("oracle_script_form=") + form} +
                more,
            m_folder + QStringLiteral("/run.log"), QProcessEnvironment::systemEnvironment(), &exitCode);
        m_exitCode = exitCode;
        return log;
    }
    // Paths resolve inside the folder of the most recent Run, so they have to be read before the
    // next Run.
    QString Out(const QString &file) const { return m_out + u'/' + file; }

    //! Writes a session file of [Load] lines.
    QString Session(const QString &name, const QStringList &lines) const {
        const QString path = m_folder + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Lines are joined with CRLF behind a "[Load]" header, and the last line is ended too.
        file.write((QStringList{QStringLiteral("[Load]")} + lines).join(QStringLiteral("\r\n")).toUtf8() +
                   "\r\n");
        return path;
    }

    // m_folder is the test's temp folder, m_out the script folder of the last run, and m_exitCode
    // its exit code, -1 until a run sets it.
    QString m_folder;
    QString m_out;
    int m_exitCode = -1;
};

//! Text of the given length made of awkward pieces: quotes, "&", "/", line ends, other scripts.
QString LongText(int length) {
    // The pieces mix quotes, "&", "/", ";", a lone ".", CRLF and LF, Cyrillic, CJK and an emoji,
    // so any length cut from them hits many cases.
    const QString pieces = QStringLiteral("O'Neil & \"Sons\" / 50%;\r\n.\nПривет 世界 😀 ");
    QString text;
    while (text.size() < length)
        text += pieces;
    // Truncating can split the emoji's surrogate pair; the check below replaces a dangling high
    // half.
    text.truncate(length);
    // Half a surrogate pair would not survive UTF-8.
    if (text.back().isHighSurrogate())
        text.back() = u'x';
    return text;
}

QString Bytes(int count) {
    QString bytes;
    // Character i is (i*7+3) mod 256, so the first two are 3 and 10; because 7 and 256 share no
    // factor, every 256 consecutive characters hold each byte value exactly once.
    for (int i = 0; i < count; ++i)
        bytes += QChar((i * 7 + 3) % 256);
    return bytes;
}

QString SqlText(const QString &text) {
    // Embedded quotes are doubled, so O'Neil becomes 'O''Neil'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString SqlBytes(const QString &bytes) {
    // X'...' is SQLite's hex BLOB literal, which puts the bytes in as they are.
    return QStringLiteral("X'") + HexText(bytes) + u'\'';
}

} // namespace

TEST_F(OracleScriptsRun, AwkwardValuesArriveUnchangedInBothForms) {
    // id, code, label, national text, note (a CLOB), data (a BLOB), a date with fractions, an amount.
    const QString db = m_folder + QStringLiteral("/awkward.db");
    // The fields follow the table's column order, and ids run 1 to 6 so that id-1 indexes this
    // list.
    struct TSourceRow {
        int id;
        QString code, label, ntext, note, data, happened, amount;
    };
    // The null QString stands for SQL NULL, apart from the empty strings of row 3.
    const QString null;
    const QList<TSourceRow> source = {
        {1, "quotes", "O'Neil \"quoted\" & sons / 50%", "Ωμέγα 日本語", "line1\r\nline2\n/\n;\n.", Bytes(1),
         "2024-02-29 10:11:12.345", "12.5"},
        {2, "long", null, LongText(200), LongText(10000), Bytes(5000), "1999-12-31 23:59:59.999", "-0.01"},
        {3, "empty", "", "", "", "", null, null},
        {4, "", "no code", null, null, null, null, null},
        {5, "nulls", null, null, null, null, null, null},
        {6, "slash", "/", "&amp;", LongText(4001), Bytes(2001), "2000-01-01 00:00:00.250", "0"},
    };
    {
        // This scope closes the SQLite connection before the program opens the file.
        auto sqlite = TRunDB::Sqlite(db);
        sqlite->Run(QStringLiteral("create table awkward (id integer primary key, code varchar(20), "
                                   "label varchar(200), ntext nvarchar(200), note text, data blob, "
                                   "happened datetime, amount decimal(12,2))"));
        for (const TSourceRow &row : source) {
            // A null value is written as SQL null and anything else as a quoted literal.
            const auto text = [&](const QString &value) {
                return value.isNull() ? QStringLiteral("null") : SqlText(value);
            };
            sqlite->Run(QStringLiteral("insert into awkward values (%1, %2, %3, %4, %5, %6, %7, %8)")
                            .arg(row.id)
                            .arg(text(row.code), text(row.label), text(row.ntext), text(row.note),
                                 row.data.isNull() ? QStringLiteral("null") : SqlBytes(row.data),
                                 text(row.happened),
                                 row.amount.isNull() ? QStringLiteral("null") : row.amount));
        }
    }
    // The session creates the target table, so no table file is needed.
    const QString session =
        Session(QStringLiteral("awkward.uld"),
                {"ConvertType=TableToTable", "SourceType=Table", "DestType=Table", "SourceTable=awkward",
                 "DestTable=To Be Created", "CreateDestTable=1", "LoadType=0"});

    for (const QString &form : {QStringLiteral("insert"), QStringLiteral("sqlldr")}) {
        SCOPED_TRACE(form.toStdString());
        // The same session runs once per form, each into a folder of its own.
        const QStringList log = Run(session, db, form);
        EXPECT_EQ(m_exitCode, 0) << qPrintable(log.join(u'\n'));
        EXPECT_EQ(LongLines(m_out), QStringList());
        const QString tables = FileText(Out(QStringLiteral("create_tables.sql")));
        EXPECT_TRUE(tables.contains(QStringLiteral("create table \"AWKWARD\" (\n\"ID\" number not null ,\n")))
            << qPrintable(tables);
        EXPECT_TRUE(tables.contains(QStringLiteral("CONSTRAINT pk_AWKWARD PRIMARY KEY(\"ID\")\n);\n")));
        const QString run = FileText(Out(QStringLiteral("run.sql")));
        // All six rows are loadable, and run.sql expects each of them.
        EXPECT_EQ(ExpectedCount(run, QStringLiteral("AWKWARD")), 6) << qPrintable(run);

        QList<TRow> rows;
        if (form == QLatin1String("insert")) {
            int commits = 0;
            rows = InsertScriptRows(Out(QStringLiteral("AWKWARD.sql")), &commits);
            EXPECT_EQ(commits, 1);
        } else {
            rows = LoaderRows(Out(QStringLiteral("AWKWARD.dat")));
            // The BLOB column holds the name of a file with the bytes.
            for (TRow &row : rows)
                if (!row.at(5).isNull())
                    row[5] = QString::fromLatin1(ReadBytes(Out(row.at(5))));
        }
        // Every source row is in the data file or among the rejected rows, once.
        QStringList ids;
        for (const TRow &row : rows)
            ids.append(row.value(0));
        EXPECT_EQ(ids, (QStringList{"1", "2", "3", "4", "5", "6"}));
        // No source row is rejected, so the bad-rows file holds no ids.
        EXPECT_EQ(BadRowIds(QStringLiteral("awkward")), QStringList());
        for (const TRow &row : rows) {
            // The row's id selects its source row, so each comparison stays right whatever order
            // the rows come in.
            const TSourceRow &want = source.at(row.value(0).toInt() - 1);
            SCOPED_TRACE(want.id);
            // Oracle keeps no empty text: it is NULL.
            const auto stored = [](const QString &value) { return value.isEmpty() ? QString() : value; };
            EXPECT_EQ(row.at(1), stored(want.code));
            EXPECT_EQ(row.at(2), stored(want.label));
            EXPECT_EQ(row.at(3), stored(want.ntext));
            EXPECT_EQ(row.at(4), stored(want.note));
            EXPECT_EQ(row.at(5), stored(want.data));
            // Only the date's nullness is compared, while the amount has to come back as exactly
            // the same text.
            EXPECT_EQ(row.at(6).isNull(), want.happened.isNull());
            EXPECT_EQ(row.at(7), want.amount);
        }
        if (form == QLatin1String("insert")) {
            const QString script = FileText(Out(QStringLiteral("AWKWARD.sql")));
            // The national column takes N'...' literals; dates their Oracle conversion.
            EXPECT_TRUE(script.contains(QStringLiteral("N'Ωμέγα 日本語'")));
            EXPECT_TRUE(script.contains(QStringLiteral("TO_TIMESTAMP('2024-02-29 10:11:12.345'")))
                << qPrintable(script.left(3000));
            // Exactly three statements of the script are PL/SQL blocks.
            EXPECT_EQ(script.count(QStringLiteral("\ndeclare\n")), 3);
        } else {
            const QString control = FileText(Out(QStringLiteral("AWKWARD.ctl")));
            // The control file must name the UTF-8 character set and the var-10 data file that
            // LoaderRows reads.
            EXPECT_TRUE(control.contains(QStringLiteral("CHARACTERSET AL32UTF8\n"))) << qPrintable(control);
            EXPECT_TRUE(control.contains(QStringLiteral("INFILE 'AWKWARD.dat' \"var 10\"\n")));
            EXPECT_TRUE(
                control.contains(QStringLiteral("FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"'\n")));
            EXPECT_TRUE(control.contains(QStringLiteral("\"DATA\" LOBFILE(lob_file_1) TERMINATED BY EOF")));
            EXPECT_TRUE(control.contains(
                QStringLiteral("\"HAPPENED\" CHAR(255) \"TO_DATE(to_char(TO_TIMESTAMP(:\\\"HAPPENED\\\"")));
            const QString load = FileText(Out(QStringLiteral("load.sh")));
            EXPECT_TRUE(load.contains(QStringLiteral("load 'AWKWARD.ctl' 'AWKWARD.log' 'AWKWARD.bad'\n")))
                << qPrintable(load);
            // run.sql runs load.sh through SQL*Plus HOST, with the path quoted for the shell.
            EXPECT_TRUE(run.contains(QStringLiteral("HOST sh ") + ShellQuote(Out(QStringLiteral("load.sh"))) +
                                     u'\n'));
        }
    }
}

TEST_F(OracleScriptsRun, ValuesOracleRefusesAreRejectedRowsOfADescribedTable) {
    const QString db = m_folder + QStringLiteral("/ledger.db");
    {
        auto sqlite = TRunDB::Sqlite(db);
        // Rows 2 to 5 each break one rule of the described table: an empty code (NULL in Oracle)
        // in a NOT NULL column, 40 digits, the year -5000, and 20 é's plus "!", which is 21
        // characters but 41 bytes in UTF-8 against a limit of 20.
        sqlite->Run(QStringLiteral(
            "create table ledger (id integer primary key, code varchar(10), amount varchar(60), "
            "booked varchar(30), note varchar(40));"
            "insert into ledger values (1, 'ok', '12.50', '2024-01-31', 'fine');"
            "insert into ledger values (2, '', '1', '2024-01-31', 'empty code');"
            "insert into ledger values (3, 'big', '1234567890123456789012345678901234567891', '2024-01-31', "
            "null);"
            "insert into ledger values (4, 'bc', '1', '-5000-01-01', null);"
            "insert into ledger values (5, 'wide', '1', '2024-01-31', 'éééééééééééééééééééé!');"
            "insert into ledger values (6, 'nulls', null, null, null)"));
    }
    const QString ddl = m_folder + QStringLiteral("/tables.sql");
    QFile file(ddl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The table file describes LEDGER as it already exists, with narrower limits than the SQLite
    // columns, and the run checks values against it.
    file.write("create table \"LEDGER\" (\n\"ID\" number(10) not null ,\n\"CODE\" varchar2(10) not null ,\n"
               "\"AMOUNT\" number,\n\"BOOKED\" date,\n\"NOTE\" varchar2(20),\n"
               "CONSTRAINT pk_LEDGER PRIMARY KEY(\"ID\")\n);\n");
    file.close();
    // LoadType=1 is expected to yield Replace's delete or REPLACE clause, and BOOKED is mapped
    // with the yyyy-mm-dd format.
    const QString session = Session(
        QStringLiteral("ledger.uld"),
        {"ConvertType=TableToTable", "SourceType=Table", "DestType=Table", "SourceTable=ledger",
         "Columns=1|2|3|4|5", "SelectedColumnNames=id|code|amount|booked|note", "MapColumns=1",
         "DestTable=LEDGER", "LoadType=1", "DestFields=ID;;;|CODE;;;|AMOUNT;;;|BOOKED;;yyyy-mm-dd;|NOTE;;;"});

    for (const QString &form : {QStringLiteral("insert"), QStringLiteral("sqlldr")}) {
        SCOPED_TRACE(form.toStdString());
        // Passing the table file lets the program reject rows itself rather than write them.
        const QStringList log = Run(session, db, form, {QStringLiteral("oracle_script_ddl=") + ddl});
        const QString joined = log.join(u'\n');
        // Each of the four refusals must be logged with its ORA code.
        for (const QString &error :
             {QStringLiteral("ORA-01400: cannot insert NULL into (\"LEDGER\".\"CODE\")"),
              QStringLiteral("ORA-01438: value of 40 digits is beyond the 38 digits of an Oracle NUMBER"),
              QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"),
              QStringLiteral("ORA-12899: value too large for column (actual: 41, maximum: 20)")})
            EXPECT_TRUE(joined.contains(error)) << qPrintable(error) << "\n" << qPrintable(joined);
        // The table exists: create_tables.sql makes nothing, and Replace empties it first.
        EXPECT_FALSE(
            FileText(Out(QStringLiteral("create_tables.sql"))).contains(QStringLiteral("create table")));
        const QString run = FileText(Out(QStringLiteral("run.sql")));
        // Only rows 1 and 6 are expected to reach the table; row 6's NULLs land in nullable
        // columns.
        EXPECT_EQ(ExpectedCount(run, QStringLiteral("LEDGER")), 2) << qPrintable(run);
        QList<TRow> rows = form == QLatin1String("insert")
                               ? InsertScriptRows(Out(QStringLiteral("LEDGER.sql")))
                               : LoaderRows(Out(QStringLiteral("LEDGER.dat")));
        QStringList ids;
        for (const TRow &row : rows)
            ids.append(row.value(0));
        EXPECT_EQ(ids, (QStringList{"1", "6"}));
        // The refused rows go to the bad-rows file in source order, once each.
        EXPECT_EQ(BadRowIds(QStringLiteral("ledger")), (QStringList{"2", "3", "4", "5"}));
        if (form == QLatin1String("insert")) {
            EXPECT_TRUE(FileText(Out(QStringLiteral("LEDGER.sql")))
                            .contains(QStringLiteral("\ndelete from \"LEDGER\";\n")));
        } else {
            EXPECT_TRUE(FileText(Out(QStringLiteral("LEDGER.ctl")))
                            .contains(QStringLiteral("\nREPLACE\nINTO TABLE \"LEDGER\"\n")));
        }
    }
}

TEST_F(OracleScriptsRun, ATableNeitherCreatedNorDescribedIsRefusedBeforeAnyFile) {
    const QString db = m_folder + QStringLiteral("/small.db");
    // The table T is neither created by the session nor described in a table file.
    TRunDB::Sqlite(db)->Run(QStringLiteral("create table t (a integer); insert into t values (1)"));
    const QString session =
        Session(QStringLiteral("t.uld"), {"ConvertType=TableToTable", "SourceType=Table", "DestType=Table",
                                          "SourceTable=t", "DestTable=T", "LoadType=0"});
    const QStringList log = Run(session, db, QStringLiteral("insert"));
    // Exit code 1, with the refusal logged and no script folder created at all.
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("[error]\tThe Oracle table T is neither created by this run nor "
                                            "described in a table file (none is given); nothing is written "
                                            "for it to ") +
                             m_out))
        << qPrintable(log.join(u'\n'));
    EXPECT_FALSE(QFileInfo::exists(m_out));

    // A table file that cannot be read stops the run before it starts.
    const QStringList broken =
        Run(session, db, QStringLiteral("insert"),
            {QStringLiteral("oracle_script_ddl=") + m_folder + QStringLiteral("/missing.sql")});
    // An unreadable table file ends the run with exit code 2, before any output folder exists.
    EXPECT_EQ(m_exitCode, 2);
    EXPECT_TRUE(broken.join(u'\n').contains(QStringLiteral("Cannot read the table file ") + m_folder +
                                            QStringLiteral("/missing.sql")))
        << qPrintable(broken.join(u'\n'));
    EXPECT_FALSE(QFileInfo::exists(m_out));
}

TEST_F(OracleScriptsRun, TheDemoConvertsIntoBothForms) {
    const QString db = m_folder + QStringLiteral("/demo-source.db");
    // The demo source is generated with 300 orders by the project's Python script, which must
    // finish within 60 seconds.
    QProcess python;
    python.start(QStringLiteral("python3"), {SourceDir() + QStringLiteral("/scripts/make-demo-source.py"), db,
                                             QStringLiteral("--orders"), QStringLiteral("300")});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    auto source = TRunDB::Sqlite(db);
    // The views used by the demo's sessions are added to the generated source.
    source->Run(FileText(SourceDir() + QStringLiteral("/examples/demo-source-views.sql")));
    // Each Oracle table name maps to the source table whose row count it must match.
    const QHash<QString, QString> sourceTables = {{"CUSTOMERS", "customers"},
                                                  {"PRODUCTS", "products"},
                                                  {"ORDERS", "orders"},
                                                  {"ORDER_LINES", "order_lines"}};
    // The workspace of the demo's four sessions, the single-table ones into the tables the demo's
    // Oracle table file describes.
    QStringList sessions;
    for (const char *name : {"demo-customers.uld", "demo-orders.ulq", "demo-similar.uls", "demo-all.ula"}) {
        const QString path = m_folder + u'/' + QLatin1String(name);
        // QFile::copy does not overwrite, so any earlier copy is removed first.
        QFile::remove(path);
        QFile::copy(SourceDir() + QStringLiteral("/examples/") + QLatin1String(name), path);
        sessions.append(path);
    }
    // The workspace file lists one session path per line.
    const QString workspace = m_folder + QStringLiteral("/demo.txt");
    QFile list(workspace);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(sessions.join(u'\n').toUtf8() + '\n');
    list.close();

    for (const QString &form : {QStringLiteral("insert"), QStringLiteral("sqlldr")}) {
        SCOPED_TRACE(form.toStdString());
        // The last session, demo-all.ula, is run along with the workspace and the demo's Oracle
        // table file.
        const QStringList log = Run(sessions.last(), db, form,
                                    {QStringLiteral("workspace=") + workspace,
                                     QStringLiteral("oracle_script_ddl=") + SourceDir() +
                                         QStringLiteral("/examples/demo-target-oracle.sql")});
        EXPECT_EQ(m_exitCode, 0) << qPrintable(log.join(u'\n'));
        EXPECT_EQ(LongLines(m_out), QStringList());
        const QString run = FileText(Out(QStringLiteral("run.sql")));
        // run.sql must carry each of these settings and includes.
        for (const char *line :
             {"WHENEVER SQLERROR EXIT SQL.SQLCODE ROLLBACK\n", "SET DEFINE OFF\n", "SET SQLBLANKLINES ON\n",
              "@@create_tables.sql\n", "@@create_indexes.sql\n", "NLS_LANG"})
            EXPECT_TRUE(run.contains(QLatin1String(line))) << line;
        const QString tables = FileText(Out(QStringLiteral("create_tables.sql")));
        // Each table in its file, every source row once, named by its key.
        for (auto it = sourceTables.cbegin(); it != sourceTables.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_TRUE(
                tables.contains(QStringLiteral("create table \"") + it.key() + QStringLiteral("\" (\n")));
            const QList<TRow> rows = form == QLatin1String("insert")
                                         ? InsertScriptRows(Out(it.key() + QStringLiteral(".sql")))
                                         : LoaderRows(Out(it.key() + QStringLiteral(".dat")));
            const qint64 count =
                source->Rows(QStringLiteral("select count(*) from ") + it.value()).value(0).toLongLong();
            EXPECT_EQ(rows.size(), count);
            EXPECT_EQ(ExpectedCount(run, it.key()), count);
            // Rows of ORDER_LINES are told apart by their first two values joined with "/", and
            // rows of the other tables by their first value; the set size equals the count only if
            // no key repeats.
            QSet<QString> keys;
            for (const TRow &row : rows)
                keys.insert(it.key() == QLatin1String("ORDER_LINES") ? row.value(0) + u'/' + row.value(1)
                                                                     : row.value(0));
            EXPECT_EQ(keys.size(), count);
        }
        // These three targets are described by the table file rather than created, yet each still
        // gets a positive expected count.
        for (const char *table : {"CUSTOMER_LIST", "ORDER_TOTALS", "ORDERS_ARCHIVE"}) {
            EXPECT_FALSE(tables.contains(u'"' + QLatin1String(table) + u'"')) << table;
            EXPECT_GT(ExpectedCount(run, QLatin1String(table)), 0) << table;
        }
        // CUSTOMER_LIST is expected to hold one row per customer.
        EXPECT_EQ(ExpectedCount(run, QStringLiteral("CUSTOMER_LIST")),
                  source->Rows(QStringLiteral("select count(*) from customers")).value(0).toLongLong());
    }
}
