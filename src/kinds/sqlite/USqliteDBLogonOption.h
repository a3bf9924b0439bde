#pragma once

#include "db/UDBLogonOption.h"

#include <QString>

namespace tessaline {

//! The logon option of SQLite: the path of the database file.
class TSqliteDBLogonOption : public TDBLogonOption {
public:
    const QString &Database() const { return m_database; }
    void SetDatabase(const QString &database) { m_database = database; }

    bool Validate() override;
    //! "sqlite_database", short "database".
    void LoadFromCmdParams(const TNameValueList &params) override;
    QString GetCmdLineText() const override;
    QStringList CmdLineKeys() const override;
    void LoadFromConnection(const TUniConnection &connection) override;
    //! Throws Exception "Please choose Database." without a file.
    void ApplyToConnection(TUniConnection &connection) const override;
    QString GetDBType() const override;

protected:
    void ReadTexts(const TTextReader &read) override;
    void WriteTexts(const TTextWriter &write) const override;

private:
    QString m_database;
};

} // namespace tessaline
