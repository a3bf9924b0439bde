#pragma once

#include "engine/UFileWriter.h"

#include <vector>

namespace tessaline {

//! Delimited text, one row per line ending in CR LF: the bad-rows file of a conversion item.
class TTxtWriter : public TFlatFileWriter {
public:
    void SetDelimiter(const QString &delimiter) { m_delimiter = delimiter; }
    void SetQuote(QChar quote) { m_quote = QString(quote); }
    void SetWriteHeader(bool writeHeader) { m_writeHeader = writeHeader; }
    void SetSourceFieldNames(const QStringList &names) { m_sourceFieldNames = names; }
    void SetQuoteAll(bool quoteAll) { m_quoteAll = quoteAll; }
    void SetReplaceLineBreaks(bool replace) { m_replaceLineBreaks = replace; }
    void SetTrailingDelimiter(bool trailing) { m_trailingDelimiter = trailing; }

    void BeforeWork() override;
    void BeginRecord() override;
    void SetValue(int index, const QString &value) override;
    void Write() override;

private:
    bool m_quoteAll = true;
    bool m_replaceLineBreaks = true;
    QString m_delimiter = QStringLiteral(",");
    QString m_quote = QStringLiteral("\"");
    bool m_writeHeader = false;
    bool m_trailingDelimiter = false;
    QString m_line;
    // Per column, decided in BeforeWork: the value is written bare.
    std::vector<bool> m_bare;
};

} // namespace tessaline
