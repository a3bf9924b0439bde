#pragma once

#include "engine/UDBWriter.h"
#include "kinds/oracle/UOracleScriptText.h"

#include <memory>
#include <vector>

#include <QFile>
#include <QString>
#include <QStringList>

namespace tessaline {

class TOracleScriptFolder;
class TTableInfo;

//! Turns the rows of one destination table into a data file of an Oracle script folder: an INSERT
//! script (one statement per row, a PL/SQL block for a row with BLOB values, COMMIT every so many
//! rows) or a SQL*Loader data file with its control file. A value Oracle would refuse (NULL or an
//! empty text in a NOT NULL column, a text too long for its column, a number beyond its precision,
//! a year before 4712 BC) fails its row with Oracle's message, so that the row goes to the bad-rows
//! file as in a live run. Loads Append and Replace. Used on one thread.
class TOracleScriptWriter : public TDBWriter {
public:
    explicit TOracleScriptWriter(TOracleScriptFolder &folder);
    ~TOracleScriptWriter() override;

    //! Finds the table in the folder's catalog (the message says why when it is not there), then
    //! opens the data file.
    void BeforeWork() override;
    //! Commits, closes the data file, writes the control file and names the file in the master scripts.
    void AfterWork() override;
    void BeginRecord() override;
    void SetValue(int index, const QString &value) override;
    void Write() override;
    //! "To Table: " + the table + ", Oracle scripts in " + the folder.
    QString GetDesc() const override;

private:
    enum class TColumnKind { Text, Number, Date, Blob, Raw };
    struct TColumn {
        QString Name;
        QString Quoted;
        TColumnKind Kind = TColumnKind::Text;
        TOracleTextForm Form = TOracleTextForm::Char;
        TOracleColumnLimits Limits;
        bool NotNull = false;
        //! The session's text that stands for NULL; a null QString when there is none.
        QString NullText;
        //! The statement builder's value expression of a date column, split once.
        TSqlTemplate Expression;
        //! The largest value written, in bytes, for the control file's field lengths.
        qsizetype LongestValue = 1;
    };

    void MatchColumns(const TTableInfo &table);
    void PlanColumns(const TTableInfo &table);
    //! The statement's text or the record of the row; raises Oracle's message for a value it refuses.
    void RenderStatement();
    void RenderRecord();
    //! The row's value of the column, null where Oracle stores NULL; checks NOT NULL.
    bool IsNullValue(int index, const QString &value) const;
    [[noreturn]] void Refuse(int index, const QString &message) const;
    //! The date column's value as its expression takes it, checked.
    TSqlLiteral DateLiteral(int index, const QString &value);
    TSqlLiteral NumberLiteral(int index, const QString &value);
    QString ControlFile() const;
    void WriteData(const QByteArray &bytes);

    TOracleScriptFolder &m_folder;
    bool m_loader = false;
    bool m_replace = false;
    bool m_created = false;
    QString m_qualifiedName;
    QString m_tableName;
    QString m_insertHead;
    std::vector<TColumn> m_columns;
    std::vector<QString> m_values;
    std::vector<TSqlLiteral> m_literals;
    QString m_row;
    QString m_block;
    qint64 m_rows = 0;
    int m_lobFiles = 0;
    QString m_baseName;
    QString m_dataFile;
    std::unique_ptr<QFile> m_file;
};

} // namespace tessaline
