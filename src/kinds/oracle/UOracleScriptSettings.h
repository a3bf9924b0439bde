#pragma once

#include <QString>

namespace tessaline {

//! How an Oracle target written as scripts is written: where, in which data form, how often the
//! INSERT scripts commit, and which file describes the tables that exist already.
struct TOracleScriptSettings {
    static inline const QString InsertForm = QStringLiteral("insert");
    static inline const QString LoaderForm = QStringLiteral("sqlldr");
    static constexpr int DefaultCommitRows = 1000;

    //! The folder the scripts go to; empty for a target that is connected.
    QString Folder;
    //! InsertForm or LoaderForm, in lower case.
    QString DataForm = InsertForm;
    int CommitRows = DefaultCommitRows;
    //! CREATE TABLE statements of the existing tables the run may load; empty for none.
    QString TablesFile;

    //! The settings from their texts; throws Exception for a data form or commit interval that means
    //! nothing, naming the key it came from.
    static TOracleScriptSettings FromTexts(const QString &folder, const QString &dataForm,
                                           const QString &commitRows, const QString &tablesFile,
                                           const QString &formKey, const QString &commitKey);
    bool operator==(const TOracleScriptSettings &other) const = default;
};

} // namespace tessaline
