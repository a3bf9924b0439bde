/*
 * Reads CREATE TABLE and CREATE INDEX statements into table descriptions, and answers dictionary
 * queries for a script target from the tables it is given. A statement is lexed with the Oracle
 * provider's script rules into TDdlTokens, which drops blanks and comments. Each item between the
 * table's parentheses is then read either as a table constraint or as a column, whose type and
 * default stop at a constraint word. The catalog keeps m_tables and m_created as parallel lists
 * that AddTable keeps in step, and every lookup goes through IndexOf. SetOrigin supplies the
 * folder and table file named when Table fails.
 */
#include "kinds/oracle/UOracleScriptCatalog.h"

#include "base/UException.h"
#include "db/access/UScriptSplitter.h"
#include "db/access/UUniProvider.h"
#include "kinds/oracle/UOracleDBDictionary.h"
#include "kinds/oracle/UOracleUniProvider.h"

namespace tessaline {

namespace {

//! The tokens of one statement that carry meaning: words, literals, quoted names and symbols.
class TDdlTokens {
public:
    // Tokens keep only offsets into the text, so Text slices m_text by each token's Start and
    // Size.
    TDdlTokens(const QString &text, const TSqlLexerRules &rules) : m_text(text) {
        TSqlLexer lexer(m_text, rules);
        for (TSqlToken token = lexer.Next(); token.Kind != TSqlTokenKind::End; token = lexer.Next()) {
            if (token.Kind != TSqlTokenKind::Blank && token.Kind != TSqlTokenKind::LineComment &&
                token.Kind != TSqlTokenKind::BlockComment)
                m_tokens.append(token);
        }
    }

    bool AtEnd() const { return m_pos >= m_tokens.size(); }
    // Past the last token Text gives an empty view and Kind gives End, so lookahead such as
    // IsWord("KEY", 1) at the end just fails.
    QStringView Text(qsizetype offset = 0) const {
        const qsizetype at = m_pos + offset;
        if (at >= m_tokens.size())
            return {};
        return QStringView(m_text).mid(m_tokens.at(at).Start, m_tokens.at(at).Size());
    }
    TSqlTokenKind Kind(qsizetype offset = 0) const {
        const qsizetype at = m_pos + offset;
        return at < m_tokens.size() ? m_tokens.at(at).Kind : TSqlTokenKind::End;
    }
    bool IsWord(const char *word, qsizetype offset = 0) const {
        return Kind(offset) == TSqlTokenKind::Word &&
               Text(offset).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char16_t symbol) const {
        return Kind() == TSqlTokenKind::Symbol && Text() == QChar(symbol);
    }
    // m_pos may move past the last token; AtEnd, Text and Kind all treat any such position as the
    // end.
    void Skip(qsizetype count = 1) { m_pos += count; }

    //! A name as Oracle reads it: a quoted name without its quotes, a word in upper case.
    QString TakeName() {
        // A symbol, a string or the end throws; at the end the message quotes an empty text.
        if (Kind() != TSqlTokenKind::QuotedName && Kind() != TSqlTokenKind::Word)
            throw Exception(QStringLiteral("a name is expected at \"") + Text().toString() + u'"');
        const QString name = Kind() == TSqlTokenKind::Word
                                 ? Text().toString().toUpper()
                                 : TOracleDBDictionary::NormalizeName(Text().toString());
        Skip();
        return name;
    }
    //! Names in parentheses, separated by commas.
    QStringList TakeNameList() {
        Expect(u'(');
        QStringList names;
        // An expression such as UPPER(A) makes TakeName throw at its parenthesis, which
        // ParseCreateIndex turns into nothing.
        while (!AtEnd() && !IsSymbol(u')')) {
            names.append(TakeName());
            if (IsSymbol(u','))
                Skip();
        }
        Expect(u')');
        return names;
    }
    void Expect(char16_t symbol) {
        if (!IsSymbol(symbol))
            throw Exception(QStringLiteral("\"") + QChar(symbol) + QStringLiteral("\" is expected at \"") +
                            Text().toString() + u'"');
        Skip();
    }
    //! Passes a parenthesised part, nested ones included.
    void SkipParentheses() {
        // Meant to start at an opening parenthesis: for (10,(2)) depth goes 1, 2, 1, 0 and the
        // closing one is passed too. At any other token it passes just that one, since depth stays
        // 0.
        int depth = 0;
        do {
            if (IsSymbol(u'('))
                ++depth;
            else if (IsSymbol(u')'))
                --depth;
            Skip();
        } while (!AtEnd() && depth > 0);
    }

private:
    const QString &m_text;
    QList<TSqlToken> m_tokens;
    qsizetype m_pos = 0;
};

//! Words that end a column's type or default.
bool IsConstraintWord(const TDdlTokens &tokens) {
    // Used by TakeTypeText and TakeDefault, so a type or default written before NOT NULL or a
    // constraint ends there.
    for (const char *word : {"DEFAULT", "NOT", "NULL", "PRIMARY", "CONSTRAINT", "UNIQUE", "CHECK",
                             "REFERENCES", "ENABLE", "DISABLE"}) {
        if (tokens.IsWord(word))
            return true;
    }
    return false;
}

bool AtItemEnd(const TDdlTokens &tokens) {
    return tokens.AtEnd() || tokens.IsSymbol(u',') || tokens.IsSymbol(u')');
}

//! The type text as written: words apart, parentheses and their contents bound to the word before.
QString TakeTypeText(TDdlTokens &tokens) {
    QString type;
    int depth = 0;
    while (!tokens.AtEnd()) {
        // Depth keeps the comma of NUMBER(10,2) inside the type instead of ending the column.
        if (depth == 0 && (tokens.IsSymbol(u',') || tokens.IsSymbol(u')') || IsConstraintWord(tokens)))
            break;
        if (tokens.IsSymbol(u'('))
            ++depth;
        else if (tokens.IsSymbol(u')'))
            --depth;
        // A blank goes only before a word that follows a letter, digit or closing parenthesis:
        // VARCHAR2 ( 20 CHAR ) becomes VARCHAR2(20 CHAR), and TIMESTAMP(6) WITH TIME ZONE keeps
        // its blanks.
        if (tokens.Kind() == TSqlTokenKind::Word && !type.isEmpty() &&
            (type.back().isLetterOrNumber() || type.back() == u')'))
            type += u' ';
        type += tokens.Text();
        tokens.Skip();
    }
    return type;
}

//! A default's value as the table creator would be given it: a literal without its quotes, anything
//! else as written.
QString TakeDefault(TDdlTokens &tokens) {
    QString value;
    int depth = 0;
    while (!tokens.AtEnd() && (depth > 0 || (!AtItemEnd(tokens) && !IsConstraintWord(tokens)))) {
        // Text from the first quote drops an N prefix too, and doubled quotes are undone: N'it''s'
        // gives it's. This happens for every string in the default.
        if (tokens.Kind() == TSqlTokenKind::String) {
            QString literal = tokens.Text().toString();
            literal = literal.mid(literal.indexOf(u'\'') + 1);
            literal.chop(1);
            value += literal.replace(QStringLiteral("''"), QStringLiteral("'"));
        } else {
            // Example: DEFAULT trunc(sysdate) NOT NULL goes to depth 1 and back to 0, gives
            // trunc(sysdate) and stops at NOT.
            depth += tokens.IsSymbol(u'(') ? 1 : tokens.IsSymbol(u')') ? -1 : 0;
            if (!value.isEmpty() && tokens.Kind() == TSqlTokenKind::Word && value.back().isLetterOrNumber())
                value += u' ';
            value += tokens.Text();
        }
        tokens.Skip();
    }
    return value;
}

// Each column first gets an empty default and "0" for NOT NULL, so every map has an entry even
// without clauses. PRIMARY KEY also sets NOT NULL. Other words, such as a constraint name, ENABLE
// or REFERENCES t, are passed one token at a time, and parenthesised parts as a whole.
void ParseColumn(TDdlTokens &tokens, TTableInfo &info) {
    const QString name = tokens.TakeName();
    info.FieldNames.append(name);
    info.FieldTypes.Add(name, TakeTypeText(tokens));
    info.DefaultValues.Add(name, QString());
    info.NotNulls.Add(name, QStringLiteral("0"));
    while (!AtItemEnd(tokens)) {
        if (tokens.IsWord("DEFAULT")) {
            tokens.Skip();
            info.DefaultValues.SetValue(name, TakeDefault(tokens));
        } else if (tokens.IsWord("NOT") && tokens.IsWord("NULL", 1)) {
            tokens.Skip(2);
            TTableInfo::SetTrue(info.NotNulls, name);
        } else if (tokens.IsWord("PRIMARY") && tokens.IsWord("KEY", 1)) {
            tokens.Skip(2);
            TTableInfo::SetTrue(info.PrimaryKeys, name);
            TTableInfo::SetTrue(info.NotNulls, name);
        } else if (tokens.IsSymbol(u'(')) {
            tokens.SkipParentheses();
        } else {
            tokens.Skip();
        }
    }
}

void ParseTableConstraint(TDdlTokens &tokens, TTableInfo &info) {
    // Passes CONSTRAINT and the constraint's name.
    if (tokens.IsWord("CONSTRAINT"))
        tokens.Skip(2);
    // Only a primary key is taken; UNIQUE, CHECK and FOREIGN KEY constraints are passed to the
    // item's end.
    if (tokens.IsWord("PRIMARY") && tokens.IsWord("KEY", 1)) {
        tokens.Skip(2);
        for (const QString &column : tokens.TakeNameList()) {
            TTableInfo::SetTrue(info.PrimaryKeys, column);
            TTableInfo::SetTrue(info.NotNulls, column);
        }
    }
    while (!AtItemEnd(tokens)) {
        if (tokens.IsSymbol(u'('))
            tokens.SkipParentheses();
        else
            tokens.Skip();
    }
}

// Only unquoted words count, so a column named "PRIMARY" in double quotes is still read as a
// column.
bool IsTableConstraint(const TDdlTokens &tokens) {
    for (const char *word : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"}) {
        if (tokens.IsWord(word))
            return true;
    }
    return false;
}

bool SameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<TTableInfo> TOracleScriptCatalog::ParseCreateTable(const QString &statement) {
    TDdlTokens tokens(statement, TOracleUniProvider().ScriptRules().Lexer);
    // CREATE and TABLE must be the first two tokens, or the statement is not read.
    if (!tokens.IsWord("CREATE") || !tokens.IsWord("TABLE", 1))
        return std::nullopt;
    tokens.Skip(2);
    TTableInfo info;
    try {
        info.TableName = tokens.TakeName();
        // A qualified name such as HR.EMP gives schema HR and table EMP.
        if (tokens.IsSymbol(u'.')) {
            tokens.Skip();
            info.SchemaName = info.TableName;
            info.TableName = tokens.TakeName();
        }
        tokens.Expect(u'(');
        while (!tokens.AtEnd() && !tokens.IsSymbol(u')')) {
            if (IsTableConstraint(tokens))
                ParseTableConstraint(tokens, info);
            else
                ParseColumn(tokens, info);
            if (tokens.IsSymbol(u','))
                tokens.Skip();
        }
        // Anything after the closing parenthesis, such as storage clauses, is not read.
        tokens.Expect(u')');
    } catch (const Exception &e) {
        // A token reader failure comes back naming the first 80 characters of the statement.
        throw Exception(QStringLiteral("Cannot read the table statement ") + statement.left(80) +
                        QStringLiteral(": ") + e.Message());
    }
    if (info.FieldNames.isEmpty())
        throw Exception(QStringLiteral("The table statement ") + statement.left(80) +
                        QStringLiteral(" has no columns"));
    return info;
}

// Returns nothing unless the statement is CREATE [UNIQUE] INDEX name ON table(columns); a failure
// inside the try also gives nothing, not an exception.
std::optional<TIndexStatement> TOracleScriptCatalog::ParseCreateIndex(const QString &statement) {
    TDdlTokens tokens(statement, TOracleUniProvider().ScriptRules().Lexer);
    if (!tokens.IsWord("CREATE"))
        return std::nullopt;
    tokens.Skip();
    TIndexStatement index;
    if (tokens.IsWord("UNIQUE")) {
        index.Unique = true;
        tokens.Skip();
    }
    if (!tokens.IsWord("INDEX"))
        return std::nullopt;
    tokens.Skip();
    try {
        index.Name = tokens.TakeName();
        if (!tokens.IsWord("ON"))
            return std::nullopt;
        tokens.Skip();
        index.TableName = tokens.TakeName();
        if (tokens.IsSymbol(u'.')) {
            tokens.Skip();
            index.SchemaName = index.TableName;
            index.TableName = tokens.TakeName();
        }
        index.Columns = tokens.TakeNameList();
    } catch (const Exception &) {
        // An index over expressions is passed on as written.
        return std::nullopt;
    }
    return index;
}

// A CREATE TABLE statement that cannot be read stops the whole script with its exception; other
// statements are dropped.
QList<TTableInfo> TOracleScriptCatalog::ParseCreateTables(const QString &script) {
    QList<TTableInfo> tables;
    for (const TScriptStatement &statement :
         TScriptSplitter::Split(script, TOracleUniProvider().ScriptRules())) {
        if (std::optional<TTableInfo> table = ParseCreateTable(statement.Text))
            tables.append(std::move(*table));
    }
    return tables;
}

TFieldType TOracleScriptCatalog::FieldTypeOf(const QString &typeText) {
    const QString type = typeText.trimmed().toUpper();
    const qsizetype open = type.indexOf(u'(');
    QString name = open < 0 ? type : type.left(open).trimmed();
    // Timestamp types keep their whole text, so TIMESTAMP(6) WITH TIME ZONE reaches the provider
    // as written.
    if (type.startsWith(QLatin1String("TIMESTAMP")))
        name = type;
    if (name == u"VARCHAR2" || name == u"VARCHAR" || name == u"CHAR")
        return ftString;
    if (name == u"NVARCHAR2" || name == u"NCHAR")
        return ftWideString;
    TColumnDescription column;
    column.TypeName = name;
    if (name == u"NUMBER" || name == u"NUMERIC" || name == u"DECIMAL") {
        // Example: NUMBER(10,2) gives the text 10,2, Size 10 and Scale 2; without parentheses both
        // stay 0. A non-number such as * reads as 0.
        const QStringList sizes = type.mid(open + 1).chopped(open < 0 ? 0 : 1).split(u',');
        column.TypeName = QStringLiteral("NUMBER");
        column.Size = open < 0 ? 0 : sizes.value(0).trimmed().toLongLong();
        column.Scale = open < 0 ? 0 : sizes.value(1).trimmed().toInt();
    } else if (name == u"INTEGER" || name == u"INT" || name == u"SMALLINT") {
        column.TypeName = QStringLiteral("NUMBER");
        column.Size = 38;
    }
    // The provider decides from the description; whatever it cannot place is read as a string.
    const TFieldType fieldType = TOracleUniProvider().FieldTypeOf(column);
    return fieldType == ftUnknown ? ftString : fieldType;
}

void TOracleScriptCatalog::SetOrigin(const QString &folder, const QString &tablesFile) {
    m_folder = folder;
    m_tablesFile = tablesFile;
}

// Names are normalized and compared without case, and an empty schema on either side matches any
// schema. The first match in order of adding wins, so for a bare name held in two schemas the
// first added is found.
int TOracleScriptCatalog::IndexOf(const QString &schema, const QString &table) const {
    const QString wantedSchema = TOracleDBDictionary::NormalizeName(schema);
    const QString wantedTable = TOracleDBDictionary::NormalizeName(table);
    for (int i = 0; i < m_tables.size(); ++i) {
        const TTableInfo &info = m_tables.at(i);
        if (SameName(info.TableName, wantedTable) &&
            (wantedSchema.isEmpty() || info.SchemaName.isEmpty() || SameName(info.SchemaName, wantedSchema)))
            return i;
    }
    return -1;
}

void TOracleScriptCatalog::AddTable(const TTableInfo &table, bool created) {
    const int at = IndexOf(table.SchemaName, table.TableName);
    // The entry found is replaced only when its schema matches: a table EMP held without a schema
    // plus HR.EMP gives two entries.
    if (at >= 0 && SameName(m_tables.at(at).SchemaName, table.SchemaName)) {
        m_tables[at] = table;
        m_created[at] = created;
        return;
    }
    m_tables.append(table);
    m_created.append(created);
}

const TTableInfo *TOracleScriptCatalog::FindTable(const QString &schema, const QString &table) const {
    const int at = IndexOf(schema, table);
    return at < 0 ? nullptr : &m_tables.at(at);
}

const TTableInfo &TOracleScriptCatalog::Table(const QString &schema, const QString &table) const {
    if (const TTableInfo *info = FindTable(schema, table))
        return *info;
    // The message names the source of descriptions, or says none was given, so SetOrigin should
    // come before the first lookup.
    const QString name = schema.trimmed().isEmpty() ? table : schema + u'.' + table;
    throw Exception(QStringLiteral("The Oracle table ") + name +
                    QStringLiteral(" is neither created by this run nor described in ") +
                    (m_tablesFile.isEmpty() ? QStringLiteral("a table file (none is given)") : m_tablesFile) +
                    QStringLiteral("; nothing is written for it to ") + m_folder);
}

bool TOracleScriptCatalog::IsCreated(const QString &schema, const QString &table) const {
    const int at = IndexOf(schema, table);
    // An unknown table reads as not created rather than throwing.
    return at >= 0 && m_created.at(at);
}

QString TOracleScriptCatalog::GetConnectionName() const {
    return m_folder;
}

// Distinct schema names, with the case of the first one seen; tables without a schema add none.
QStringList TOracleScriptCatalog::GetSchemas() {
    QStringList schemas;
    for (const TTableInfo &info : m_tables) {
        if (!info.SchemaName.isEmpty() && !schemas.contains(info.SchemaName, Qt::CaseInsensitive))
            schemas.append(info.SchemaName);
    }
    return schemas;
}

QStringList TOracleScriptCatalog::GetTables(const QString &schema) {
    QStringList tables;
    const QString wanted = TOracleDBDictionary::NormalizeName(schema);
    for (const TTableInfo &info : m_tables) {
        // Tables without a schema are listed under every schema asked for.
        if (wanted.isEmpty() || info.SchemaName.isEmpty() || SameName(info.SchemaName, wanted))
            tables.append(info.TableName);
    }
    return tables;
}

TNameValueList TOracleScriptCatalog::GetDBFieldTypes(const QString &schema, const QString &table) {
    const TTableInfo &info = Table(schema, table);
    TNameValueList types(TNameCase::Insensitive);
    for (const QString &name : info.FieldNames)
        types.Add(name, info.FieldTypes.Values(name).toUpper());
    return types;
}

std::unique_ptr<TTableInfo> TOracleScriptCatalog::GetTableInfo(const QString &schema, const QString &table) {
    // A copy of the held description, so the caller's changes do not reach the catalog.
    return std::make_unique<TTableInfo>(Table(schema, table));
}

// Returns true for every table it holds; an unknown table throws through Table instead. Types
// follow column order.
bool TOracleScriptCatalog::GetColumnFieldTypes(const QString &schema, const QString &table,
                                               QStringList &names, QList<TFieldType> &types) {
    const TTableInfo &info = Table(schema, table);
    names = info.FieldNames;
    types.clear();
    for (const QString &name : info.FieldNames)
        types.append(FieldTypeOf(info.FieldTypes.Values(name)));
    return true;
}

} // namespace tessaline
