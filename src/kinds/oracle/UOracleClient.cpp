#include "kinds/oracle/UOracleClient.h"

#include "base/UConfigIni.h"
#include "base/UException.h"
#include "base/URegistry.h"
#include "base/UStrUtils.h"
#include "base/USysInfo.h"
#include "base/UTextFiles.h"
#include "db/access/UOdbc.h"
#include "db/access/UOdbcDrivers.h"
#include "kinds/oracle/UOracleUniProvider.h"

#include <QDir>
#include <QFileInfo>

namespace tessaline {

namespace {

const QString TnsNamesFile = QStringLiteral("tnsnames.ora");

QString ExecutableName(const QString &name) {
#ifdef Q_OS_WIN
    return name + QStringLiteral(".exe");
#else
    return name;
#endif
}

// Tokens of a tnsnames.ora text: names (letters, digits, "_", "$", "#"), quoted texts, and
// every other character alone. A text that opens a quote and never closes it is malformed.
class TTnsTokenizer {
public:
    explicit TTnsTokenizer(const QString &text) : m_text(text) {}

    //! False at the end of the text; throws Exception for an unclosed quote.
    bool Next(QString &token) {
        while (m_position < m_text.size() && m_text[m_position].isSpace())
            ++m_position;
        if (m_position >= m_text.size())
            return false;
        const qsizetype start = m_position;
        const QChar first = m_text[m_position++];
        if (IsNameChar(first)) {
            while (m_position < m_text.size() && IsNameChar(m_text[m_position]))
                ++m_position;
        } else if (first == u'"' || first == u'\'') {
            m_position = m_text.indexOf(first, m_position);
            if (m_position < 0)
                throw Exception(QStringLiteral("Unclosed quote in ") + TnsNamesFile);
            ++m_position;
        }
        token = m_text.mid(start, m_position - start);
        return true;
    }

    static bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

private:
    const QString &m_text;
    qsizetype m_position = 0;
};

// The folder of the Oracle ODBC driver that connections use: an Instant Client keeps its
// libraries, tools and network/admin there.
QString OracleDriverFolder() {
    const TOracleUniProvider provider;
    QString driver;
    try {
        driver = ResolveOdbcDriver(provider,
                                   ReadConfigString(QStringLiteral("Drivers"), provider.GetDriverKey(), {}),
                                   InstalledOdbcDrivers());
    } catch (const Exception &) {
        return QString();
    }
    const QString library = OdbcDriverLibrary(driver);
    return library.isEmpty() ? QString() : QFileInfo(library).absolutePath();
}

QString TnsNamesPath() {
    const QString tnsAdmin = GetTnsAdmin();
    if (!tnsAdmin.isEmpty() && QFileInfo::exists(QDir(tnsAdmin).filePath(TnsNamesFile)))
        return QDir(tnsAdmin).filePath(TnsNamesFile);
    const QString home = GetOracleHome();
    if (home.isEmpty())
        return QString();
    for (const QString &folder : {QStringLiteral("network/admin"), QStringLiteral("net80/admin")}) {
        const QString path = QDir(home).filePath(folder + u'/' + TnsNamesFile);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

void CollectTnsAliases(const QString &text, QStringList &list) {
    QString withoutComments;
    for (const QString &line : SplitLines(text)) {
        if (!TrimBlanks(line).startsWith(u'#'))
            withoutComments += line + u'\n';
    }
    TTnsTokenizer tokenizer(withoutComments);
    QString token;
    QString name;
    int depth = 0;
    bool afterDot = false;
    while (tokenizer.Next(token)) {
        if (token == u"(") {
            ++depth;
        } else if (token == u")") {
            --depth;
        } else if (depth != 0) {
            continue;
        } else if (token == u"=") {
            if (!name.isEmpty())
                list.append(name);
            name.clear();
        } else if (token == u".") {
            afterDot = true;
            continue;
        } else if (afterDot) {
            // The default domain of older clients is no part of the name one connects with.
            if (token.toUpper() != u"WORLD")
                name += u'.' + token;
        } else if (token == u"-" || TTnsTokenizer::IsNameChar(token[0])) {
            name += token;
        }
        afterDot = false;
    }
}

} // namespace

QString GetOracleHome() {
    const QString home = GetEnvVar(QStringLiteral("ORACLE_HOME"));
    return home.isEmpty() ? OracleDriverFolder() : home;
}

QString GetTnsAdmin() {
    const QString tnsAdmin = GetEnvVar(QStringLiteral("TNS_ADMIN"));
    return tnsAdmin.isEmpty() ? ReadUserEnvironment(QStringLiteral("TNS_ADMIN")) : tnsAdmin;
}

bool IsLoaderInstalled() {
    const QString home = GetOracleHome();
    if (home.isEmpty())
        return false;
    const QString loader = ExecutableName(QStringLiteral("sqlldr"));
    return QFileInfo::exists(QDir(home).filePath(QStringLiteral("bin/") + loader)) ||
           QFileInfo::exists(QDir(home).filePath(loader));
}

void GetTnsAliases(QStringList &list) {
    list.clear();
    try {
        const QString path = TnsNamesPath();
        if (!path.isEmpty())
            list = ParseTnsAliases(ReadTextFile(path));
    } catch (const std::exception &) {
        // The aliases only help the user choose; a file that cannot be read offers none.
    }
}

QStringList ParseTnsAliases(const QString &text) {
    QStringList list;
    try {
        CollectTnsAliases(text, list);
    } catch (const Exception &) {
        // What was collected before the malformed part stays.
    }
    return list;
}

} // namespace tessaline
