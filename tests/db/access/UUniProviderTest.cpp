/*
 * Checks the provider layer that turns a connection's settings into an ODBC connect string and
 * maps server column types to field types. A table of cases drives BuildConnectString. Each case
 * names a provider, fills a fresh TUniConnection through a lambda, and compares the string it gets
 * back. The other tests cover password masking for logs, driver choice against a given list of
 * installed drivers and its error texts, the name registry behind CreateUniProvider, Oracle's
 * check of connect modes, and FieldTypeOf over a table of column descriptions.
 */
#include "db/access/UUniProvider.h"

#include "AccessTestSupport.h"
#include "base/UException.h"
#include "db/access/UUniConnection.h"
#include "kinds/mssql/USQLServerUniProvider.h"
#include "kinds/oracle/UOracleUniProvider.h"
#include "kinds/postgres/UPostgreSQLUniProvider.h"
#include "kinds/sqlite/USQLiteUniProvider.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// One row of the connect-string table. provider selects the provider through SetProviderName,
// driver goes straight into BuildConnectString, and setUp fills the connection before that call.
// name only labels failures through SCOPED_TRACE.
struct TConnectCase {
    const char *name;
    const char *provider;
    const char *driver;
    std::function<void(TUniConnection &)> setUp;
    const char *expected;
};

// Fills the common SQL Server logon with server authentication, so each case only adds or
// overrides what it tests.
void SqlServerLogon(TUniConnection &c, const QString &server, int port) {
    c.SetServer(server);
    c.SetPort(port);
    c.SetDatabase(QStringLiteral("Sales"));
    c.SetUsername(QStringLiteral("sa"));
    c.SetPassword(QStringLiteral("secret"));
    c.SetSpecificOption(QStringLiteral("Authentication"), QStringLiteral("auServer"));
}

// Sets only the server and the credentials, with no port or database. In the Oracle cases the
// server text alone decides what goes into DBQ, except when it is empty.
void OracleLogon(TUniConnection &c, const QString &server) {
    c.SetServer(server);
    c.SetUsername(QStringLiteral("scott"));
    c.SetPassword(QStringLiteral("tiger"));
}

// Driver name shared by the SQL Server cases whose expected strings use the Server=host,port form,
// not FreeTDS's separate Port entry.
const char *const Ms18 = "ODBC Driver 18 for SQL Server";

// The expected strings show the rules of each provider. SQL Server joins a port to the host with a
// comma. It drops the port for a named instance on 1433 but keeps any other port, so
// db1\\SQLEXPRESS with 50123 gives Server=db1\\SQLEXPRESS,50123. A value holding ';' is wrapped in
// braces with its '}' doubled. Oracle's host:port:SID becomes a full descriptor, while
// host:port/service passes through unchanged.
const TConnectCase ConnectCases[] = {
    {"SQL Server authentication", "SQL Server", Ms18,
     [](TUniConnection &c) { SqlServerLogon(c, "db1", 1433); },
     "Driver={ODBC Driver 18 for SQL "
     "Server};Server=db1,1433;Database=Sales;UID=sa;PWD=secret;APP=Tessaline;"},
    {"integrated authentication", "SQL Server", Ms18,
     [](TUniConnection &c) {
         // The second Authentication value wins. UID and PWD vanish from the expected string and
         // Trusted_Connection=yes takes their place.
         SqlServerLogon(c, "db1", 1433);
         c.SetSpecificOption(QStringLiteral("Authentication"), QStringLiteral("auWindows"));
     },
     "Driver={ODBC Driver 18 for SQL "
     "Server};Server=db1,1433;Database=Sales;Trusted_Connection=yes;APP=Tessaline;"},
    {"named instance on the default port", "SQL Server", Ms18,
     [](TUniConnection &c) { SqlServerLogon(c, "db1\\SQLEXPRESS", 1433); },
     "Driver={ODBC Driver 18 for SQL Server};Server=db1\\SQLEXPRESS;Database=Sales;UID=sa;PWD=secret;"
     "APP=Tessaline;"},
    {"named instance on its own port", "SQL Server", Ms18,
     [](TUniConnection &c) { SqlServerLogon(c, "db1\\SQLEXPRESS", 50123); },
     "Driver={ODBC Driver 18 for SQL Server};Server=db1\\SQLEXPRESS,50123;Database=Sales;UID=sa;PWD=secret;"
     "APP=Tessaline;"},
    {"encryption settings", "SQL Server", Ms18,
     [](TUniConnection &c) {
         // Port 0 leaves the port out, giving Server=db1 with no comma.
         SqlServerLogon(c, "db1", 0);
         // The spellings "True", "-1" and "true" all come out as yes. MultipleActiveResultSets is
         // written under the key MARS_Connection.
         c.SetSpecificOption(QStringLiteral("Encrypt"), QStringLiteral("True"));
         c.SetSpecificOption(QStringLiteral("TrustServerCertificate"), QStringLiteral("-1"));
         c.SetSpecificOption(QStringLiteral("MultipleActiveResultSets"), QStringLiteral("true"));
     },
     "Driver={ODBC Driver 18 for SQL Server};Server=db1;Database=Sales;UID=sa;PWD=secret;Encrypt=yes;"
     "TrustServerCertificate=yes;MARS_Connection=yes;APP=Tessaline;"},
    {"password that would end the entry", "SQL Server", Ms18,
     [](TUniConnection &c) {
         SqlServerLogon(c, "db1", 1433);
         // The semicolon would otherwise end PWD and start a Driver entry. The expected text wraps
         // the value in braces and doubles its closing brace: {a;Driver={x}}}.
         c.SetPassword(QStringLiteral("a;Driver={x}"));
     },
     "Driver={ODBC Driver 18 for SQL Server};Server=db1,1433;Database=Sales;UID=sa;PWD={a;Driver={x}}};"
     "APP=Tessaline;"},
    {"FreeTDS", "SQL Server", "FreeTDS",
     [](TUniConnection &c) {
         SqlServerLogon(c, "db1", 1433);
         // With FreeTDS, Encrypt=no is written as Encryption=request. The port moves to its own
         // Port entry, and TDS_Version and ClientCharset are added.
         c.SetSpecificOption(QStringLiteral("Encrypt"), QStringLiteral("no"));
     },
     "Driver={FreeTDS};Server=db1;Port=1433;TDS_Version=7.4;ClientCharset=UTF-8;Database=Sales;UID=sa;PWD="
     "secret;"
     "Encryption=request;APP=Tessaline;"},
    {"FreeTDS with a named instance", "SQL Server", "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so",
     [](TUniConnection &c) {
         // A driver given as a library path still gets the FreeTDS entries. The instance name
         // replaces the port entirely, and integrated authentication drops UID and PWD again.
         SqlServerLogon(c, "db1\\SALES", 1433);
         c.SetSpecificOption(QStringLiteral("Authentication"), QStringLiteral("auWindows"));
     },
     "Driver={/usr/lib/x86_64-linux-gnu/odbc/"
     "libtdsodbc.so};Server=db1\\SALES;TDS_Version=7.4;ClientCharset=UTF-8;"
     "Database=Sales;Trusted_Connection=yes;APP=Tessaline;"},
    {"Oracle TNS alias", "Oracle", "Oracle 21 ODBC driver", [](TUniConnection &c) { OracleLogon(c, "ORCL"); },
     "Driver={Oracle 21 ODBC driver};DBQ=ORCL;UID=scott;PWD=tiger;NUM=US;"},
    {"Oracle host:port:SID", "Oracle", "Oracle 21 ODBC driver",
     [](TUniConnection &c) { OracleLogon(c, "db2:1521:ORCL"); },
     "Driver={Oracle 21 ODBC driver};DBQ=(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db2)(PORT=1521))"
     "(CONNECT_DATA=(SID=ORCL)));UID=scott;PWD=tiger;NUM=US;"},
    {"Oracle host:port/service", "Oracle", "Oracle 21 ODBC driver",
     [](TUniConnection &c) { OracleLogon(c, "db2:1521/sales.example.com"); },
     "Driver={Oracle 21 ODBC driver};DBQ=db2:1521/sales.example.com;UID=scott;PWD=tiger;NUM=US;"},
    {"Oracle descriptor, in the database when the server is empty", "Oracle", "Oracle 21 ODBC driver",
     [](TUniConnection &c) {
         // With the server empty, DBQ is taken from the database setting and the descriptor passes
         // through unchanged.
         OracleLogon(c, QString());
         c.SetDatabase(
             QStringLiteral("(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1))(CONNECT_DATA=(SID=X)))"));
     },
     "Driver={Oracle 21 ODBC driver};DBQ=(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1))"
     "(CONNECT_DATA=(SID=X)));UID=scott;PWD=tiger;NUM=US;"},
    {"SQLite file", "SQLite", "SQLite3",
     [](TUniConnection &c) { c.SetDatabase(QStringLiteral("/data/my db;1.sqlite")); },
     "Driver={SQLite3};Database={/data/my db;1.sqlite};StepAPI=1;FKSupport=1;"},
    {"PostgreSQL", "PostgreSQL", "PostgreSQL Unicode",
     [](TUniConnection &c) {
         c.SetServer(QStringLiteral("localhost"));
         c.SetPort(5432);
         c.SetDatabase(QStringLiteral("shop"));
         c.SetUsername(QStringLiteral("u"));
         // The space in this password is left without braces in the expected text.
         c.SetPassword(QStringLiteral("p w"));
     },
     "Driver={PostgreSQL Unicode};Server=localhost;Port=5432;Database=shop;UID=u;PWD=p w;UseDeclareFetch=1;"
     "Fetch=1;BoolsAsChar=0;ByteaAsLongVarBinary=1;CommLog=0;Debug=0;"},
    {"PostgreSQL reading all at once", "PostgreSQL", "PostgreSQL Unicode",
     [](TUniConnection &c) {
         c.SetServer(QStringLiteral("localhost"));
         // FetchAll sets UseDeclareFetch=0 and drops the Fetch entry. With no user or password
         // set, UID= and PWD= still appear empty, and SSLMode is written last as SSLmode.
         c.SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("True"));
         c.SetSpecificOption(QStringLiteral("SSLMode"), QStringLiteral("require"));
     },
     "Driver={PostgreSQL Unicode};Server=localhost;UID=;PWD=;UseDeclareFetch=0;BoolsAsChar=0;"
     "ByteaAsLongVarBinary=1;CommLog=0;Debug=0;SSLmode=require;"},
};

TEST(UniProvider, ConnectStringsOfEveryLogonForm) {
    // Each case gets a new connection, so no setting carries over from one case to the next.
    for (const TConnectCase &c : ConnectCases) {
        SCOPED_TRACE(c.name);
        TUniConnection connection;
        connection.SetProviderName(QString::fromUtf8(c.provider));
        c.setUp(connection);
        EXPECT_EQ(connection.Provider().BuildConnectString(connection, QString::fromUtf8(c.driver)),
                  QString::fromUtf8(c.expected));
    }
}

// MaskConnectString replaces the PWD value with *** whatever the key's case. A braced value counts
// as one value even with ';' and a doubled '}' inside, so {a;b}}c} is masked whole and X=1 is
// kept.
TEST(UniProvider, MaskedConnectStringsHideThePassword) {
    EXPECT_EQ(TUniProvider::MaskConnectString(QStringLiteral("Driver=x;UID=sa;PWD=secret;APP=T;")),
              QStringLiteral("Driver=x;UID=sa;PWD=***;APP=T;"));
    EXPECT_EQ(TUniProvider::MaskConnectString(QStringLiteral("UID=sa;pwd={a;b}}c};X=1")),
              QStringLiteral("UID=sa;pwd=***;X=1"));
    TUniConnection connection;
    connection.SetProviderName(QStringLiteral("PostgreSQL"));
    connection.SetPassword(QStringLiteral("hunter2"));
    // The log form of the connect string must not hold the raw password, even with no server or
    // driver set.
    EXPECT_FALSE(connection.ConnectStringForLog().contains(QStringLiteral("hunter2")));
}

// ResolveOdbcDriver chooses from a list of installed driver names that the test passes in, so no
// system driver setup is needed.
TEST(UniProvider, DefaultDriversAndTheErrorWhenNoneIsInstalled) {
    const TSQLServerUniProvider sqlServer;
    const TOracleUniProvider oracle;
    // With no driver asked for, the ODBC Driver 17 entry is preferred over FreeTDS even though it
    // is listed second.
    EXPECT_EQ(ResolveOdbcDriver(sqlServer, QString(), {"FreeTDS", "ODBC Driver 17 for SQL Server"}),
              QStringLiteral("ODBC Driver 17 for SQL Server"));
    // FreeTDS is taken when it is the only SQL Server driver in the list; the SQLite3 entry does
    // not count.
    EXPECT_EQ(ResolveOdbcDriver(sqlServer, QString(), {"SQLite3", "FreeTDS"}), QStringLiteral("FreeTDS"));
    EXPECT_EQ(ResolveOdbcDriver(oracle, QString(), {"SQLite3", "Oracle 19 ODBC driver"}),
              QStringLiteral("Oracle 19 ODBC driver"));
    // A requested driver given as a file path is returned as it is, even with an empty installed
    // list.
    EXPECT_EQ(ResolveOdbcDriver(sqlServer, QStringLiteral("/opt/lib/libtdsodbc.so"), {}),
              QStringLiteral("/opt/lib/libtdsodbc.so"));
    try {
        // With only a SQLite driver installed, resolving for Oracle throws. The message starts
        // with a fixed sentence and mentions the [Drivers] section.
        ResolveOdbcDriver(oracle, QString(), {"SQLite3"});
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("No ODBC driver for Oracle is installed")))
            << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Instant Client"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("[Drivers]"))) << e.what();
    }
    try {
        // A named driver that is not in the list is an error, even though FreeTDS is listed; no
        // other driver is chosen.
        ResolveOdbcDriver(sqlServer, QStringLiteral("ODBC Driver 18 for SQL Server"), {"FreeTDS"});
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(
            e.Message().contains(QStringLiteral("\"ODBC Driver 18 for SQL Server\" for SQL Server is not "
                                                "installed")))
            << e.what();
    }
    // An unknown name throws. Aliases such as MsSql and postgres are accepted, and GetProviderName
    // reports the provider's own name.
    EXPECT_THROW(CreateUniProvider(QStringLiteral("DB2")), Exception);
    EXPECT_EQ(CreateUniProvider(QStringLiteral("MsSql"))->GetProviderName(), QStringLiteral("SQL Server"));
    EXPECT_EQ(CreateUniProvider(QStringLiteral("postgres"))->GetProviderName(), QStringLiteral("PostgreSQL"));
}

// Registry rules. Lookup ignores case, registering the same creator again under a variant of a
// held name does not throw, and a list that holds any taken name is refused, leaving the free name
// in it unregistered.
TEST(UniProvider, ANameServesOneProvider) {
    // Derives from the SQLite provider and changes only the reported name, so a lookup shows which
    // creator served it.
    struct TStandInProvider : TSQLiteUniProvider {
        QString GetProviderName() const override { return QStringLiteral("Stand-in"); }
    };
    const auto creator = []() -> std::unique_ptr<TUniProvider> {
        return std::make_unique<TStandInProvider>();
    };
    RegisterUniProvider({QStringLiteral("Stand-in")}, creator);
    // The same creator under a name that differs only by case and surrounding spaces must not
    // throw.
    EXPECT_NO_THROW(RegisterUniProvider({QStringLiteral(" STAND-IN ")}, creator));
    EXPECT_EQ(CreateUniProvider(QStringLiteral("stand-in"))->GetProviderName(), QStringLiteral("Stand-in"));
    EXPECT_EQ(test::MessageOf([&] {
                  // oracle is already held by the Oracle provider, so this call fails with exactly
                  // this message.
                  RegisterUniProvider({QStringLiteral("Stand-in 2"), QStringLiteral("oracle")}, creator);
              }),
              QStringLiteral("RegisterUniProvider: oracle is already registered"));
    // After the refused call, Oracle still maps to its own provider.
    EXPECT_EQ(CreateUniProvider(QStringLiteral("Oracle"))->GetProviderName(), QStringLiteral("Oracle"));
    EXPECT_THROW(CreateUniProvider(QStringLiteral("Stand-in 2")), Exception);
}

// CheckSettings accepts cmNormal and rejects cmSysDBA; Connect() throws with the same setting.
TEST(UniProvider, OracleRefusesLogonModesItsDriverLacks) {
    TUniConnection connection;
    connection.SetProviderName(QStringLiteral("Oracle"));
    connection.SetSpecificOption(QStringLiteral("ConnectMode"), QStringLiteral("cmNormal"));
    EXPECT_NO_THROW(connection.Provider().CheckSettings(connection));
    // The key is given in lower case here, and the throw that follows shows the provider sees
    // cmSysDBA under it.
    connection.SetSpecificOption(QStringLiteral("connectmode"), QStringLiteral("cmSysDBA"));
    EXPECT_THROW(connection.Provider().CheckSettings(connection), Exception);
    EXPECT_THROW(connection.Connect(), Exception);
}

// Inputs to FieldTypeOf as a driver describes a result column: server type name, ODBC SQL type
// code, column size and scale, followed by the field type expected back.
struct TTypeCase {
    const char *provider;
    const char *typeName;
    int sqlType;
    qint64 size;
    int scale;
    TFieldType expected;
};

// ODBC SQL type codes as the drivers report them.
const TTypeCase TypeCases[] = {
    {"SQL Server", "nvarchar", -9, 50, 0, ftWideString},
    {"SQL Server", "nvarchar", -9, 0, 0, ftWideMemo},
    {"SQL Server", "varchar", 12, 0, 0, ftMemo},
    {"SQL Server", "varbinary", -3, 0, 0, ftBlob},
    {"SQL Server", "varbinary", -3, 16, 0, ftVarBytes},
    {"SQL Server", "datetime", 93, 23, 3, ftDateTime},
    {"SQL Server", "datetime2", 93, 27, 7, ftTimeStamp},
    {"SQL Server", "datetimeoffset", -155, 34, 7, ftTimeStampOffset},
    {"SQL Server", "time", -154, 16, 7, ftTime},
    {"SQL Server", "uniqueidentifier", -11, 36, 0, ftGuid},
    {"SQL Server", "xml", -152, 0, 0, ftWideMemo},
    {"SQL Server", "money", 3, 19, 4, ftCurrency},
    {"SQL Server", "decimal", 3, 38, 10, ftFMTBcd},
    {"SQL Server", "tinyint", -6, 3, 0, ftWord},
    {"SQL Server", "bit", -7, 1, 0, ftBoolean},
    {"Oracle", "NUMBER", 3, 9, 0, ftInteger},
    {"Oracle", "NUMBER", 3, 18, 0, ftLargeint},
    {"Oracle", "NUMBER", 8, 0, 0, ftFMTBcd},
    {"Oracle", "NUMBER", 3, 12, 2, ftFMTBcd},
    {"Oracle", "DATE", 93, 19, 0, ftDateTime},
    {"Oracle", "TIMESTAMP(6)", 93, 26, 6, ftTimeStamp},
    {"Oracle", "TIMESTAMP(6) WITH TIME ZONE", 93, 40, 6, ftTimeStampOffset},
    {"Oracle", "CLOB", -1, 0, 0, ftOraClob},
    {"Oracle", "NCLOB", -10, 0, 0, ftOraClob},
    {"Oracle", "BLOB", -4, 0, 0, ftOraBlob},
    {"Oracle", "VARCHAR2", 12, 100, 0, ftString},
    {"Oracle", "NVARCHAR2", -9, 100, 0, ftWideString},
    {"PostgreSQL", "text", -1, 8190, 0, ftWideMemo},
    {"PostgreSQL", "timestamptz", 93, 26, 6, ftTimeStamp},
    {"PostgreSQL", "numeric", 2, 12, 2, ftBCD},
    {"SQLite", "decimal", 12, 38, 0, ftFMTBcd},
    {"SQLite", "BLOB", -2, 255, 0, ftBlob},
};

// The table shows size and scale choosing the type. nvarchar of size 50 is ftWideString but size 0
// is ftWideMemo. Oracle NUMBER with scale 0 is ftInteger at 9 digits and ftLargeint at 18, but
// ftFMTBcd with scale 2 or with type code 8.
TEST(UniProvider, FieldTypesOfServerTypes) {
    for (const TTypeCase &c : TypeCases) {
        // Provider, type name and size all go into the trace, because several rows share a type
        // name and differ only in size.
        SCOPED_TRACE(std::string(c.provider) + " " + c.typeName + " " + std::to_string(c.size));
        // Each row gets a fresh provider, created by name.
        const auto provider = CreateUniProvider(QString::fromUtf8(c.provider));
        // Names are compared rather than enum values, so a mismatch prints readable type names.
        EXPECT_EQ(
            FieldTypeName(provider->FieldTypeOf({QString::fromUtf8(c.typeName), c.sqlType, c.size, c.scale})),
            FieldTypeName(c.expected));
    }
    EXPECT_EQ(FieldTypeName(ftFMTBcd), QStringLiteral("ftFMTBcd"));
    // FieldTypeByName ignores case and answers ftUnknown for a name it does not know.
    EXPECT_EQ(FieldTypeByName(QStringLiteral("FTLARGEINT")), ftLargeint);
    EXPECT_EQ(FieldTypeByName(QStringLiteral("nonsense")), ftUnknown);
}

} // namespace
