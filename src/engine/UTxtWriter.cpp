/*
 * Writes delimited lines. BeforeWork opens the file, decides per column whether values go
 * unquoted, and writes the optional header. Each row is built in SetValue after BeginRecord clears
 * it, and Write ends it with CR LF.
 */
#include "engine/UTxtWriter.h"

#include "engine/UConvertUtils.h"

namespace tessaline {

void TTxtWriter::BeforeWork() {
    OpenFile();
    m_bare.assign(m_fieldNames.size(), false);
    if (!m_quoteAll) {
        // Unless all values are quoted, a column is bare when its source column, matched by
        // position, has a numeric type; columns past the source names stay quoted.
        for (int i = 0; i < m_fieldNames.size() && i < m_sourceFieldNames.size(); ++i)
            m_bare[i] = IsNumericType(SourceFieldType(m_sourceFieldNames.at(i)));
    }
    if (!m_writeHeader)
        return;
    QString header;
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        header += m_quote + m_fieldNames.at(i) + m_quote;
        if (i < m_fieldNames.size() - 1 || m_trailingDelimiter)
            header += m_delimiter;
    }
    WriteText(header + QStringLiteral("\r\n"));
}

void TTxtWriter::BeginRecord() {
    m_line.clear();
}

void TTxtWriter::SetValue(int index, const QString &value) {
    if (index < static_cast<int>(m_bare.size()) && m_bare[index]) {
        m_line += value;
    } else {
        QString escaped = value;
        // Only a double-quote character doubles inner quotes; with any other quote character,
        // values are written unchanged.
        if (m_quote == QLatin1String("\""))
            escaped.replace(u'"', QLatin1String("\"\""));
        if (m_replaceLineBreaks) {
            escaped.replace(u'\r', u' ');
            escaped.remove(u'\n');
        }
        m_line += m_quote + escaped + m_quote;
    }
    // The line is built by appending, so values must arrive in column order.
    if (index < m_fieldNames.size() - 1 || m_trailingDelimiter)
        m_line += m_delimiter;
}

void TTxtWriter::Write() {
    WriteText(m_line + QStringLiteral("\r\n"));
}

} // namespace tessaline
