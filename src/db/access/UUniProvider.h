#pragma once

#include "db/access/UFieldTypes.h"
#include "db/access/UScriptSplitter.h"

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

class TUniConnection;

//! A result column as the driver describes it: what a provider names a field type from.
struct TColumnDescription {
    //! The server's type name as the driver reports it ("nvarchar", "NUMBER", "int4").
    QString TypeName;
    //! The ODBC SQL type code.
    int SqlType = 0;
    //! Characters, bytes or digits, as ODBC defines the column size; 0 when unknown or unlimited.
    qint64 Size = 0;
    //! Decimal digits: the scale of a number, the fraction digits of a time.
    int Scale = 0;
};

//! One kind of database server reached through an ODBC driver: how a connection's settings become
//! a connect string, and the habits of that server and driver that the access layer follows. The
//! provider classes hold no state.
class TUniProvider {
public:
    virtual ~TUniProvider() = default;

    //! The connection's provider name, as the kind registered it.
    virtual QString GetProviderName() const = 0;
    //! The key that names the provider's ODBC driver in config.ini, section [Drivers].
    virtual QString GetDriverKey() const = 0;
    //! The ODBC driver used when config.ini names none, from the installed drivers; empty when
    //! none fits.
    virtual QString DefaultDriver(const QStringList &installed) const = 0;
    //! The drivers looked for and how to install one, for the error when none is installed.
    virtual QString DriverInstallHint() const = 0;

    //! The ODBC connect string of the connection's settings for the driver. It holds the password:
    //! never log it (MaskConnectString).
    virtual QString BuildConnectString(const TUniConnection &connection, const QString &driver) const = 0;
    //! Throws Exception for settings that the driver cannot honour, before any connect.
    virtual void CheckSettings(const TUniConnection &connection) const;

    //! How the server's SQL is read (literals, quoted names, comments) and how its script tools
    //! split a script into statements.
    virtual TScriptRules ScriptRules() const = 0;
    //! A statement whose first column of the first row is the server's full version text.
    virtual QString ServerVersionSql() const = 0;
    //! Whether the server's tables stand in schemas.
    virtual bool HasSchemas() const { return true; }
    //! The port the server listens on unless told otherwise; 0 for a server reached without one.
    virtual int DefaultPort() const { return 0; }

    virtual QString SavepointSql(const QString &name) const;
    virtual QString RollbackToSavepointSql(const QString &name) const;
    //! Empty where the server has no statement to release a savepoint.
    virtual QString ReleaseSavepointSql(const QString &name) const;

    //! True when the connection serves one open result at a time, so that a result has to be read
    //! to its end before another statement runs.
    virtual bool SingleActiveResult(const TUniConnection &connection) const;
    //! Whether the driver has wide (UTF-16) entry points; statement text goes to one without them
    //! as UTF-8.
    virtual bool WideDriver() const { return true; }
    //! Whether a statement that fails inside a transaction leaves no change behind, a statement run
    //! for a parameter array included; otherwise a savepoint guards such a statement.
    virtual bool UndoesFailedStatements() const { return false; }
    //! Whether the driver's row count of a result that returns rows is its number of rows (when
    //! it is not -1).
    virtual bool CountsResultRows() const { return false; }
    //! False when a value may be longer than the size the driver reports for its column.
    virtual bool TrustsColumnSizes() const { return true; }
    //! False when a column may hold values of any type, whatever its declared one: its numbers are
    //! then read as text, so that a text or a fraction in an integer column arrives as stored
    //! instead of as the driver's conversion of it (NULL, or the number cut off).
    virtual bool ValuesOfDeclaredType() const { return true; }
    //! Fraction digits of the timestamps the server stores; parameters are rounded to them.
    virtual int MaxFractionDigits() const { return 9; }
    //! Texts of more characters are sent as long data (in pieces at execution).
    virtual int LongTextLength() const { return 16000; }
    //! Whether a text parameter of the field type ftString is declared as a narrow (non-Unicode)
    //! text; the server then compares it with narrow columns without converting them.
    virtual bool NarrowStringParameters() const { return false; }
    //! Whether an empty value of a long text (memo) column is bound with the long type too; where
    //! not, it is bound as plain text, as a short text is.
    virtual bool EmptyLongTextAsLongText() const { return false; }
    //! Whether long parameters are declared as a variable type of unlimited size (SQL Server's
    //! "max" types) instead of the ODBC long types.
    virtual bool LongParametersAsMaxTypes() const { return false; }
    //! Rows of a parameter array that an INSERT of one VALUES row sends as one statement with that
    //! many rows (prepared once), for drivers that would run the array as one statement per row;
    //! 0 leaves arrays to the driver.
    virtual int MultiRowInsertRows() const { return 0; }
    //! Whether long text (memo types) of up to LongTextLength characters may travel in the
    //! parameter buffer as other text does, instead of in pieces at execution, which makes arrays
    //! run row by row: for servers whose text types take any length alike.
    virtual bool InlineShortLongText() const { return false; }

    //! The field type of a result column.
    virtual TFieldType FieldTypeOf(const TColumnDescription &column) const;
    //! The base class's field type, with text types as Unicode text: for servers whose text is
    //! Unicode whatever the column's type.
    TFieldType UnicodeFieldTypeOf(const TColumnDescription &column) const;

    //! A value as a connect string can hold it: in braces, with "}" doubled, when it holds a
    //! character that would end or change the entry.
    static QString ConnectStringValue(const QString &value);
    //! "Driver={name}", the name's "}" doubled.
    static QString DriverEntry(const QString &driver);
    //! The connect string with the value of every PWD entry replaced by "***".
    static QString MaskConnectString(const QString &connectString);
};

//! Creates a new provider of one kind.
using TUniProviderCreator = std::unique_ptr<TUniProvider> (*)();

//! Makes a provider known under each of its names (its provider name, its kind's name and other
//! aliases), compared trimmed and without regard to case. Each kind registers its provider once at
//! program start, before any connection is made, and the names are only read afterwards, so no lock
//! is taken. Registering the same creator again is harmless; another one under a taken name is a
//! programming fault and throws.
void RegisterUniProvider(const QStringList &names, TUniProviderCreator creator);
template <class T> void RegisterUniProvider(const QStringList &names) {
    RegisterUniProvider(names, []() -> std::unique_ptr<TUniProvider> { return std::make_unique<T>(); });
}

//! The provider registered under the name, compared trimmed and without regard to case. Throws
//! Exception for any other name.
std::unique_ptr<TUniProvider> CreateUniProvider(const QString &providerName);

//! The ODBC driver of a provider: the configured name when there is one, else the provider's
//! default among the installed drivers. Throws Exception naming the driver and how to install it
//! when it is not installed.
QString ResolveOdbcDriver(const TUniProvider &provider, const QString &configured,
                          const QStringList &installed);

} // namespace tessaline
