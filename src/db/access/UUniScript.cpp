#include "db/access/UUniScript.h"

#include "db/access/UUniConnection.h"
#include "db/access/UUniProvider.h"
#include "db/access/UUniQuery.h"

namespace tessaline {

namespace {

bool IsMacroNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool IsMacroNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Calls found(start, end, name) for every macro of the text: a run of "&" and a name, outside
// literals and comments.
template <typename TFound> void ForEachMacro(const QString &text, TFound found) {
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size) {
        const QChar c = text[pos];
        if (c == u'-' && pos + 1 < size && text[pos + 1] == u'-') {
            const qsizetype end = text.indexOf(u'\n', pos);
            pos = end < 0 ? size : end;
        } else if (c == u'/' && pos + 1 < size && text[pos + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), pos + 2);
            pos = end < 0 ? size : end + 2;
        } else if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, pos + 1);
            pos = end < 0 ? size : end + 1;
        } else if (c == u'&') {
            qsizetype nameStart = pos;
            while (nameStart < size && text[nameStart] == u'&')
                ++nameStart;
            if (nameStart < size && IsMacroNameStart(text[nameStart])) {
                qsizetype end = nameStart + 1;
                while (end < size && IsMacroNameChar(text[end]))
                    ++end;
                found(pos, end, text.mid(nameStart, end - nameStart));
                pos = end;
            } else {
                pos = nameStart;
            }
        } else {
            ++pos;
        }
    }
}

} // namespace

TUniScript::TUniScript(TUniConnection *connection) : m_connection(connection) {}

TUniScript::~TUniScript() = default;

void TUniScript::SetConnection(TUniConnection *connection) {
    m_connection = connection;
    m_work.reset();
    m_ownDataSet.reset();
}

TUniQuery *TUniScript::DataSet() const {
    return m_dataSet ? m_dataSet : m_ownDataSet.get();
}

QList<TScriptStatement> TUniScript::Statements() const {
    if (!m_connection)
        throw Exception(QStringLiteral("TUniScript: no connection"));
    return TScriptSplitter::Split(m_sql, m_connection->Provider().ScriptDialect());
}

QStringList TUniScript::MacroNames() const {
    QStringList names;
    ForEachMacro(m_sql, [&](qsizetype, qsizetype, const QString &name) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    });
    return names;
}

QString TUniScript::ExpandMacros(const QString &text) const {
    if (m_macros.isEmpty())
        return text;
    QString result;
    qsizetype copied = 0;
    ForEachMacro(text, [&](qsizetype start, qsizetype end, const QString &name) {
        const auto value = m_macros.constFind(name.toLower());
        if (value == m_macros.constEnd())
            return;
        result += QStringView(text).mid(copied, start - copied);
        result += *value;
        copied = end;
    });
    result += QStringView(text).mid(copied);
    return result;
}

void TUniScript::Execute() {
    const QList<TScriptStatement> statements = Statements();
    m_connection->Connect();
    TUniQuery *target = m_dataSet;
    if (!target) {
        if (!m_ownDataSet || m_ownDataSet->Connection() != m_connection)
            m_ownDataSet = std::make_unique<TUniQuery>(m_connection);
        target = m_ownDataSet.get();
    }
    target->SetConnection(m_connection);
    if (!m_work || m_work->Connection() != m_connection) {
        m_work = std::make_unique<TUniQuery>(m_connection);
        m_work->SetParamCheck(false);
    }
    m_work->SetFetchRows(target->FetchRows());
    m_work->SetQueryRecCount(target->QueryRecCount());
    m_break = false;
    for (const TScriptStatement &statement : statements) {
        const QString text = ExpandMacros(statement.Text);
        for (int run = 0; run < statement.RepeatCount; ++run) {
            try {
                m_work->SetSQL(text);
                m_work->Execute();
            } catch (const Exception &error) {
                TErrorAction action = TErrorAction::Fail;
                if (m_onError)
                    m_onError(*this, error, text, action);
                if (action == TErrorAction::Fail)
                    throw;
                if (action == TErrorAction::Abort)
                    return;
                continue;
            }
            if (m_work->Active())
                target->TakeResult(*m_work);
            if (m_afterExecute)
                m_afterExecute(*this, text, m_work->RowsAffected());
            if (m_break)
                return;
        }
    }
}

} // namespace tessaline
