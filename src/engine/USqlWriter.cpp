/*
 * Writes a SQL file row by row. SetTableStruct hands the destination to the statement builder.
 * BeforeWork opens the file, writes a delete when the load type is Replace in any case, and splits
 * the statement template once. Each row then resets its literals in BeginRecord, fills them in
 * SetValue and renders them in Write.
 */
#include "engine/USqlWriter.h"

namespace tessaline {

void TSqlWriter::SetTableStruct(TSqlTableStruct *destination) {
    m_sqlCreator.SetTableStruct(destination);
    m_fieldNames = destination->FieldNames;
}

void TSqlWriter::InitBySqlTableStruct(const TSqlTableStruct &source) {
    TFlatFileWriter::InitBySqlTableStruct(source);
    m_sqlCreator.SetNumericTypes(source.FieldTypes());
}

void TSqlWriter::ReadSourceSample(const TSampleRows &rows) {
    m_sqlCreator.ReadSourceSampleForToFile(rows);
}

void TSqlWriter::BeforeWork() {
    OpenFile();
    if (m_sqlCreator.TableStruct()->LoadType.toLower() == QLatin1String("replace"))
        WriteText(m_sqlCreator.GetDeleteSql() + QStringLiteral(";\r\n"));
    m_template = m_sqlCreator.GetDmlSql() + QStringLiteral(";\r\n");
    m_split = m_sqlCreator.SplitTemplate(m_template);
    // One literal slot per parameter; a column left unset in a row keeps its value expression when
    // rendered.
    m_literals.assign(m_sqlCreator.ParamNames().size(), TSqlLiteral());
}

void TSqlWriter::BeginRecord() {
    for (TSqlLiteral &literal : m_literals)
        literal.Set = false;
}

void TSqlWriter::SetValue(int index, const QString &value) {
    m_literals.at(index) = m_sqlCreator.GetLiteral(index, value);
}

void TSqlWriter::Write() {
    WriteText(m_sqlCreator.RenderTemplate(m_split, m_literals));
}

} // namespace tessaline
