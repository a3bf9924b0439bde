/*
 * Builds the script settings from their texts. Every text is trimmed; a blank data form or commit
 * interval keeps its default, and a bad one throws naming the key it came from.
 */
#include "kinds/oracle/UOracleScriptSettings.h"

#include "base/UException.h"

namespace tessaline {

TOracleScriptSettings TOracleScriptSettings::FromTexts(const QString &folder, const QString &dataForm,
                                                       const QString &commitRows, const QString &tablesFile,
                                                       const QString &formKey, const QString &commitKey) {
    TOracleScriptSettings settings;
    settings.Folder = folder.trimmed();
    settings.TablesFile = tablesFile.trimmed();
    // Case-insensitive: "SQLLDR" is accepted as "sqlldr"; the error quotes the text as given.
    const QString form = dataForm.trimmed().toLower();
    if (!form.isEmpty()) {
        if (form != InsertForm && form != LoaderForm)
            throw Exception(formKey + QStringLiteral(" \"") + dataForm + QStringLiteral("\" is neither ") +
                            InsertForm + QStringLiteral(" nor ") + LoaderForm);
        settings.DataForm = form;
    }
    if (!commitRows.trimmed().isEmpty()) {
        bool ok = false;
        // Example: " 500 " gives 500; "0", "abc" and "1e3" throw.
        settings.CommitRows = commitRows.trimmed().toInt(&ok);
        if (!ok || settings.CommitRows < 1)
            throw Exception(commitKey + QStringLiteral(" \"") + commitRows +
                            QStringLiteral("\" is no number of rows above 0"));
    }
    return settings;
}

} // namespace tessaline
