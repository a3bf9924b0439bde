/*
 * Generates and runs the DDL for one destination table from a TTableInfo description.
 * BuildStatements turns the description into a create-table statement plus separate lists of
 * index, foreign-key and identity-counter statements; the Create and Move methods then execute
 * them through the SQL executor. Init has to run first, since it creates the DB helper that quotes
 * names and fills the name-cleaning lists. A table description has to be set before building.
 * Getters for types, defaults, identity clauses, limits and options shape the text for each kind.
 */
#include "schema/UTableCreator.h"

#include "base/UException.h"
#include "base/UFailures.h"
#include "base/UStrUtils.h"
#include "db/UDBHelper.h"
#include "db/USqlExecutor.h"
#include "schema/UDBImportSettings.h"
#include "schema/UFieldTypeRules.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace tessaline {

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool ContainsText(const QStringList &list, const QString &text) {
    return list.contains(text, Qt::CaseInsensitive);
}

} // namespace

QString QuotedDefaultClause(const TDBHelper &helper, const QString &value) {
    // The default comes from another database's catalog or the user: a quote in it must stay text.
    return QStringLiteral(" DEFAULT '") + helper.EscapeString(value) + QStringLiteral("' ");
}

// Any parenthesis, or a "current", "now" or "sysdate" prefix, counts as a clock default:
// "getdate()", "CURRENT_TIMESTAMP" and "now()" all do, while a plain "0" does not.
bool IsClockDefault(const QString &value) {
    return value.contains(QLatin1Char('(')) || value.contains(QLatin1Char(')')) ||
           value.startsWith(QLatin1String("current"), Qt::CaseInsensitive) ||
           value.startsWith(QLatin1String("now"), Qt::CaseInsensitive) ||
           value.startsWith(QLatin1String("sysdate"), Qt::CaseInsensitive);
}

// Example: "getdate()" on a "datetime" column becomes CURRENT_TIMESTAMP, and on a "date" column
// CURRENT_DATE. On a "varchar" column it is written quoted, as text.
QString StandardDefaultClause(const TDBHelper &helper, const TFieldInfo &field) {
    const QString type = field.FieldType.toLower();
    if (IsClockDefault(field.DefaultValue)) {
        if (type == QLatin1String("date"))
            return QStringLiteral(" DEFAULT CURRENT_DATE ");
        if (type.contains(QLatin1String("time")))
            return QStringLiteral(" DEFAULT CURRENT_TIMESTAMP ");
    }
    return QuotedDefaultClause(helper, field.DefaultValue);
}

TTableCreator::TTableCreator() = default;
TTableCreator::~TTableCreator() = default;

void TTableCreator::Init() {
    InitTypeList();
    InitLobTypes();
    // Removed characters vanish from names. Forbidden characters are also removed by the
    // normalizers, and Validate reports them. Replaced texts become "_".
    m_removedChars = {QStringLiteral("\""), QStringLiteral("["), QStringLiteral("]")};
    m_forbiddenChars = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral("'"), QStringLiteral("#"),
                        QStringLiteral("$")};
    m_replacedTexts = {QStringLiteral(" "), QStringLiteral("\t"),    QStringLiteral("|"),
                       QStringLiteral("/"), QStringLiteral("."),     QStringLiteral(","),
                       QStringLiteral(";"), QStringLiteral(":"),     QStringLiteral("-"),
                       QStringLiteral("+"), QStringLiteral("<br/>"), QStringLiteral("<br>")};
    m_replacedChars = {QString(QChar(0xFF08)), QString(QChar(0xFF09))};
    m_dbHelper = CreateDBHelper();
    // FieldTypeModes takes DefaultFieldType before the import setting below replaces it, so it
    // keeps the kind's own default type beside the helper's CLOB type names.
    FieldTypeModes = {DefaultFieldType.toLower(), m_dbHelper->GetClobTypeNames().toLower()};
    const QString setting = TDBImportSettings::DefaultFieldType();
    if (!setting.isEmpty())
        DefaultFieldType = setting;
}

QString TTableCreator::GetQualifiedTableName() const {
    // Precondition: a table description is set and Init has created the helper.
    return m_dbHelper->QualifiedName(m_tableInfo->SchemaName, m_tableInfo->TableName);
}

TSqlExecutor &TTableCreator::Executor() const {
    if (m_sqlExecutor == nullptr)
        throw Exception(QStringLiteral("The table creator has no SQL executor"));
    return *m_sqlExecutor;
}

QStringList TTableCreator::StatementFieldNames() const {
    // Example with a limit of 30: two names that share their first 30 characters give the
    // 30-character cut first, and then its first 28 characters plus "_2", which keeps the second
    // name within the limit. Duplicates are found without regard to letter case.
    const int max = GetMaxFieldNameLength();
    QStringList names;
    names.reserve(m_tableInfo->FieldNames.size());
    for (const QString &fieldName : m_tableInfo->FieldNames) {
        QString name = fieldName.left(max);
        if (ContainsText(names, name)) {
            if (name.size() == max)
                name.chop(2);
            int number = 2;
            while (ContainsText(names, name + QLatin1Char('_') + QString::number(number)))
                ++number;
            name += QLatin1Char('_') + QString::number(number);
        }
        names << name;
    }
    return names;
}

QString TTableCreator::StatementName(const QString &name) const {
    // A plain name stays bare, so that the kind folds its case as it always did; any other (a table's
    // quote, ";", "--", a blank, a letter beyond ASCII) is quoted, so that it cannot end the statement.
    static const QRegularExpression Plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    return Plain.match(name).hasMatch() ? name : m_dbHelper->QuoteName(name);
}

QString TTableCreator::IndexName(const QString &indexName, const QStringList &used) const {
    QString name = indexName;
    const QString &table = m_tableInfo->TableName;
    // When IndexNamesPerTable() is false, the table name is appended unless the name already ends
    // with it, so "ix_code" on table "orders" becomes "ix_code_orders".
    if (!IndexNamesPerTable() && !name.endsWith(table, Qt::CaseInsensitive))
        name += QLatin1Char('_') + table;
    name.remove(QLatin1Char(' '));
    // A name a kind reserves for the indexes it makes itself cannot be given to a new index.
    const QString reserved = ImplicitIndexPrefix(name);
    if (!reserved.isEmpty())
        name = QStringLiteral("ux_") + name.mid(reserved.size());
    name = name.left(GetMaxFieldNameLength());
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    // Names of three characters or fewer are not made unique. A longer name that is already used
    // gets its last three characters replaced by "_" and a random number from 0 to 99, until the
    // name is free.
    if (name.size() > 3) {
        const QString head = name.left(name.size() - 3);
        while (ContainsText(used, name))
            name = head + QLatin1Char('_') + QString::number(QRandomGenerator::global()->bounded(100));
    }
    return name;
}

void TTableCreator::BuildStatements() {
    if (m_tableInfo == nullptr)
        throw Exception(QStringLiteral("The table creator has no table description"));
    TTableInfo &info = *m_tableInfo;

    // A key column is not null whatever the description says of it.
    for (int i = 0; i < info.PrimaryKeys.Count(); ++i)
        if (TextToBool(info.PrimaryKeys.Value(i)))
            TTableInfo::SetTrue(info.NotNulls, info.PrimaryKeys.Name(i));

    // names[i] is the statement name of info.FieldNames[i]; the description's lists are still
    // looked up by the own name.
    const QStringList names = StatementFieldNames();
    IdentitySQLs.clear();
    QString sql = QStringLiteral("create table ") + GetQualifiedTableName() + QStringLiteral(" (") + CrLf;
    QString primaryKeys;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &own = info.FieldNames[i];
        // The column goes into m_field before the type, default and identity clauses are asked
        // for, since those getters take no column argument.
        m_field.FieldName = names[i];
        m_field.FieldType = info.FieldTypes.Values(own);
        m_field.NotNull = TextToBool(info.NotNulls.Values(own));
        m_field.PrimaryKey = TextToBool(info.PrimaryKeys.Values(own));
        m_field.Identity = TextToBool(info.Identities.Values(own));
        m_field.DefaultValue = info.DefaultValues.Values(own).trimmed();
        // A column with no type in the description gets DefaultFieldType.
        if (m_field.FieldType.isEmpty())
            m_field.FieldType = DefaultFieldType;
        const QString quoted = m_dbHelper->QuoteName(m_field.FieldName);
        sql += quoted + QLatin1Char(' ') + GetColumnTypeText(m_field.FieldType);
        if (!m_field.DefaultValue.isEmpty())
            sql += info.DefaultExpressions
                       ? QStringLiteral(" DEFAULT ") + m_field.DefaultValue + QLatin1Char(' ')
                       : GetDefaultClause();
        if (m_field.NotNull)
            sql += QStringLiteral(" not null ");
        if (m_field.Identity) {
            const QString clause = GetIdentityClause();
            sql += clause;
            // A column the kind makes no identity column of has no counter to move.
            const QString counter = clause.isEmpty() ? QString() : GetIdentityCounterSQL();
            if (!counter.isEmpty())
                IdentitySQLs << counter;
        }
        // Every column line ends in a comma. The branch below either follows it with the key
        // constraint or drops the last comma.
        sql += QLatin1Char(',') + CrLf;
        if (m_field.PrimaryKey)
            primaryKeys += quoted + QLatin1Char(',');
    }
    // The constraint is added only when no column clause has already written PRIMARY KEY, so the
    // key is not declared a second time.
    if (!primaryKeys.isEmpty() && !sql.toUpper().contains(QLatin1String("PRIMARY KEY"))) {
        primaryKeys.chop(1);
        // Example: table "order items" gives "pk_orderitems". The name is cut to the field-name
        // limit, and it is quoted only when it is not a plain name.
        QString constraint = QStringLiteral("pk_") + info.TableName;
        constraint.remove(QLatin1Char(' '));
        constraint.replace(QLatin1Char('-'), QLatin1Char('_'));
        sql += QStringLiteral("CONSTRAINT ") + StatementName(constraint.left(GetMaxFieldNameLength())) +
               QStringLiteral(" PRIMARY KEY(") + primaryKeys + QLatin1Char(')');
    } else {
        // trimmed removes the final CrLf, so DropTrailingChar sees the comma as the last
        // character.
        sql = DropTrailingChar(sql.trimmed(), QLatin1Char(','));
    }
    QHash<QString, QString> statementNames; // lower-cased own name -> name in the statement
    for (qsizetype i = 0; i < names.size(); ++i)
        statementNames.insert(info.FieldNames[i].toLower(), names[i]);
    ForeignKeySQLs.clear();
    for (const TForeignKey &key : info.ForeignKeys) {
        const QString clause = ForeignKeyClause(key, statementNames);
        // Kinds that can add foreign keys afterwards get one alter table statement per key in
        // ForeignKeySQLs, which neither create method runs. Other kinds get the constraint inside
        // the create statement.
        if (CanAddForeignKeys())
            ForeignKeySQLs << QStringLiteral("alter table ") + GetQualifiedTableName() +
                                  QStringLiteral(" add ") + clause;
        else
            sql += QLatin1Char(',') + CrLf + clause;
    }
    // The text from GetTableOptions follows the closing parenthesis.
    CreateTableSQL = sql + CrLf + QLatin1Char(')') + GetTableOptions();

    IndexSQLs.clear();
    QStringList used;
    for (int i = 0; i < info.IndexColumns.Count(); ++i) {
        const QString index = info.IndexColumns.Name(i);
        // An index entry without a name is skipped.
        if (index.isEmpty())
            continue;
        QStringList columns = SplitCommaText(info.IndexColumns.Value(i));
        bool inPrimaryKey = false;
        for (QString &column : columns) {
            // The key check uses the column as the description names it, before this loop swaps it
            // for its statement name.
            inPrimaryKey = inPrimaryKey || TextToBool(info.PrimaryKeys.Values(column));
            // The index names the columns as the table was created: cut and made unique.
            const auto found = statementNames.constFind(column.toLower());
            if (found != statementNames.constEnd())
                column = found.value();
        }
        // An index that shares any column with the primary key is left out.
        if (inPrimaryKey)
            continue;
        const QString name = IndexName(index, used);
        used << name;
        // Only an index kind of exactly "UNIQUE", in upper case, makes a unique index.
        const bool unique = info.IndexKinds.Values(index) == QLatin1String("UNIQUE");
        IndexSQLs << QStringLiteral("create ") + (unique ? QStringLiteral("unique ") : QString()) +
                         QStringLiteral("index ") + StatementName(name) + QStringLiteral(" on ") +
                         GetQualifiedTableName() + QStringLiteral(" (") + m_dbHelper->QuoteNameList(columns) +
                         QLatin1Char(')');
    }
}

QString TTableCreator::ForeignKeyName(const TForeignKey &key) const {
    // The name is cut to the field-name limit first, and then the name case is applied.
    return ApplyNameCase(key.Name.left(GetMaxFieldNameLength()));
}

QString TTableCreator::ForeignKeyClause(const TForeignKey &key,
                                        const QHash<QString, QString> &statementNames) const {
    QStringList columns;
    for (const QString &column : key.Columns)
        columns << statementNames.value(column.toLower(), column);
    QStringList referenced;
    for (const QString &column : key.ReferencedColumns)
        referenced << column.left(GetMaxFieldNameLength());
    // The names come from another database's catalog: quoted, they stay names.
    return QStringLiteral("CONSTRAINT ") + m_dbHelper->QuoteName(ForeignKeyName(key)) +
           QStringLiteral(" FOREIGN KEY (") + m_dbHelper->QuoteNameList(columns) +
           QStringLiteral(") REFERENCES ") +
           m_dbHelper->QualifiedName(key.ReferencedSchema, key.ReferencedTable) + QStringLiteral(" (") +
           m_dbHelper->QuoteNameList(referenced) + QLatin1Char(')');
}

bool TTableCreator::ExecuteCreateTable() {
    try {
        // Any exception is rethrown wrapped with the table name and the full statement, so the
        // failure message shows the SQL.
        return Executor().Execute(CreateTableSQL);
    } catch (const std::exception &e) {
        throw Exception::Wrap(QStringLiteral("Can not create table ") + GetQualifiedTableName() +
                                  QStringLiteral(": ") + CreateTableSQL,
                              e);
    }
}

bool TTableCreator::CreateTable() {
    BuildStatements();
    BeforeExecute();
    // BeforeExecute and AfterExecute bracket the statement; an exception from ExecuteCreateTable
    // skips AfterExecute.
    const bool result = ExecuteCreateTable();
    AfterExecute();
    return result;
}

void TTableCreator::CreateIndexes() {
    RunEach(IndexSQLs, QStringLiteral("Can not create index of table "));
}

void TTableCreator::RunEach(const QStringList &statements, const QString &what) {
    TFailures failures;
    for (const QString &sql : statements)
        failures.Run([&] { Executor().Execute(sql); },
                     what + GetQualifiedTableName() + QStringLiteral(": ") + sql);
    failures.ThrowIfAny();
}

void TTableCreator::MoveIdentityCounters() {
    // Runs the counter statements that BuildStatements gathered; neither CreateTable nor
    // CreateTableAndIndexes runs them.
    RunEach(IdentitySQLs, QStringLiteral("Can not move the identity counter of table "));
}

bool TTableCreator::CreateTableAndIndexes() {
    BuildStatements();
    BeforeExecute();
    const bool result = ExecuteCreateTable();
    // Indexes are created only when the create statement reports success.
    if (result)
        CreateIndexes();
    AfterExecute();
    return result;
}

QString TTableCreator::GetFullSQL() const {
    // Foreign-key and identity-counter statements are not part of this text.
    return CreateTableSQL + CrLf + IndexSQLs.join(CrLf);
}

QString TTableCreator::RemoveAndReplace(const QString &name) const {
    QString result = name;
    // This only removes characters; replacement by "_" is left to the normalizers.
    for (const QString &text : m_removedChars)
        result.remove(text);
    for (const QString &text : m_forbiddenChars)
        result.remove(text);
    return result;
}

QString TTableCreator::NormalizeTableName(const QString &name) const {
    QString result = RemoveAndReplace(name.trimmed());
    for (const QString &text : m_replacedTexts)
        result.replace(text, QStringLiteral("_"));
    for (const QString &text : m_replacedChars)
        result.replace(text, QStringLiteral("_"));
    // The cut to the length limit comes after replacement, so the limit applies to the final text.
    return ApplyNameCase(result.left(GetMaxTableNameLength()));
}

QString TTableCreator::NormalizeFieldName(const QString &name) const {
    QString result = RemoveAndReplace(name.trimmed());
    // A qualified name keeps its last part, but a plural owner (items.item) names the column better.
    const QStringList parts = result.split(QLatin1Char('.'));
    // Example: "t.name" becomes "name", while "items.item" stays "items", because the owner equals
    // the later part plus "s".
    if (parts.size() > 1) {
        result = parts.first();
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (result != parts[i] + QLatin1Char('s'))
                result = parts[i];
    }
    for (const QString &text : m_replacedTexts)
        result.replace(text, QStringLiteral("_"));
    for (const QString &text : m_replacedChars)
        result.replace(text, QStringLiteral("_"));
    return ApplyNameCase(result.left(GetMaxFieldNameLength()));
}

QString TTableCreator::Validate(const QString &name, int maxLength, const QString &word) const {
    // An overlong name returns only the length message; characters are checked only for names
    // within the limit.
    if (name.size() > maxLength)
        return word + QStringLiteral(" Name length can not > ") + QString::number(maxLength) +
               QLatin1Char('.');
    QString found;
    // Every forbidden or replaced text found is listed, so "a b.c" as a field name gives a message
    // naming the blank and the dot. Removed characters are not reported.
    for (const QStringList *list : {&m_forbiddenChars, &m_replacedTexts})
        for (const QString &text : *list)
            if (name.contains(text))
                found += text + QLatin1Char(' ');
    // An empty result means the name passed both checks.
    if (found.isEmpty())
        return QString();
    return word + QStringLiteral(" Name can not contain char \" ") + found + QStringLiteral(" \".");
}

QString TTableCreator::ValidateTableName(const QString &name) const {
    return Validate(name, GetMaxTableNameLength(), QStringLiteral("Table"));
}

QString TTableCreator::ValidateFieldName(const QString &name) const {
    return Validate(name, GetMaxFieldNameLength(), QStringLiteral("Field"));
}

QString TTableCreator::ValidateIndexName(const QString &name) const {
    // Index names share the field-name length limit.
    return Validate(name, GetMaxFieldNameLength(), QStringLiteral("Index"));
}

} // namespace tessaline
