/*
 * Implements the file-backed row sinks. The base writer records the source table's name, its
 * column names and its field types keyed in lower case, and turns a file-name template into a
 * dated name. The flat writer owns one QFile and one QStringEncoder. OpenFile must run before
 * WriteText: it moves any existing file to a ".bak" name, creates the file anew and writes a
 * byte-order mark when the encoding has one. WriteText encodes each text with the encoder chosen
 * at open, and AfterWork flushes the file and releases it before it reports a failed flush.
 */
#include "engine/UFileWriter.h"

#include "base/UException.h"
#include "engine/UConvertUtils.h"
#include "engine/USqlCreator.h"
#include "engine/UTableStruct.h"

#include <QDir>
#include <QFileInfo>

namespace tessaline {

TFileWriter::~TFileWriter() = default;

QString TFileWriter::GetDesc() const {
    return QStringLiteral("To File: ") + m_fileName;
}

void TFileWriter::InitBySourceTableStruct(const TTableStruct &source) {
    TSqlTableStruct view;
    // The source description is turned into the statement builder's view, so both entry points end
    // in the virtual InitBySqlTableStruct.
    FillSqlTableStruct(view, source);
    InitBySqlTableStruct(view);
}

void TFileWriter::InitBySqlTableStruct(const TSqlTableStruct &source) {
    m_tableName = source.TableName;
    // Names already set with SetFieldNames are kept, and only an empty list takes the source's
    // names; m_sourceFieldNames always follows the source.
    if (m_fieldNames.isEmpty())
        m_fieldNames = source.FieldNames;
    m_sourceFieldNames = source.FieldNames;
    m_fieldTypes = source.FieldTypes();
}

void TFileWriter::SetFileName(const QString &fileNameTemplate) {
    m_fileNameTemplate = fileNameTemplate;
    // The placeholders are expanded at this call, so the name reflects the time SetFileName runs,
    // not the time the file is opened.
    m_fileName = ExpandDatePlaceholders(fileNameTemplate);
}

TFieldType TFileWriter::SourceFieldType(const QString &name) const {
    // The name is lowered before lookup, so "Name" and "NAME" find the same type.
    return m_fieldTypes.value(name.toLower(), ftUnknown);
}

TFlatFileWriter::~TFlatFileWriter() = default;

void TFlatFileWriter::OpenFile() {
    // The earlier stream is dropped first, so a failure below leaves no open file and WriteText
    // throws instead of writing to a stale stream.
    m_file.reset();
    const QFileInfo info(m_fileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw Exception(QStringLiteral("Can not create folder: ") + info.absolutePath());
    // An older backup is removed first because QFile::rename does not overwrite an existing
    // target.
    if (QFile::exists(m_fileName)) {
        const QString backup = m_fileName + QStringLiteral(".bak");
        if (QFile::exists(backup) && !QFile::remove(backup))
            throw Exception(QStringLiteral("Can not delete file: ") + backup);
        if (!QFile::rename(m_fileName, backup))
            throw Exception(QStringLiteral("Can not rename file: ") + m_fileName + QStringLiteral(" to ") +
                            backup);
    }
    auto file = std::make_unique<QFile>(m_fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Can not create file: ") + m_fileName + QStringLiteral(", ") +
                        file->errorString());
    QByteArray bom;
    // Only UTF-8 is matched by containment, and only "UTF-8 + BOM" adds its mark; an unrecognised
    // name keeps UTF-16 little endian without a mark, while "Unicode" gets the same encoding with
    // a mark.
    QStringConverter::Encoding encoding = QStringConverter::Utf16LE;
    if (m_encoding == QLatin1String("ANSI")) {
        encoding = QStringConverter::System;
    } else if (m_encoding.contains(QLatin1String("UTF-8"))) {
        encoding = QStringConverter::Utf8;
        if (m_encoding == QLatin1String("UTF-8 + BOM"))
            bom = QByteArray("\xEF\xBB\xBF");
    } else if (m_encoding == QLatin1String("Unicode Big Endian")) {
        encoding = QStringConverter::Utf16BE;
        bom = QByteArray("\xFE\xFF");
    } else if (m_encoding == QLatin1String("Unicode")) {
        bom = QByteArray("\xFF\xFE");
    }
    m_encoder = std::make_unique<QStringEncoder>(encoding, QStringConverter::Flag::Stateless);
    // The file is stored only after it opened, so a failed open leaves m_file empty.
    m_file = std::move(file);
    if (!bom.isEmpty() && m_file->write(bom) != bom.size())
        throw Exception(QStringLiteral("Can not write file: ") + m_fileName + QStringLiteral(", ") +
                        m_file->errorString());
}

void TFlatFileWriter::WriteText(const QString &text) {
    if (!m_file)
        throw Exception(QStringLiteral("TFlatFileWriter.WriteText: the file is not open"));
    const QByteArray bytes = m_encoder->encode(text);
    if (m_file->write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Can not write file: ") + m_fileName + QStringLiteral(", ") +
                        m_file->errorString());
}

void TFlatFileWriter::AfterWork() {
    if (!m_file)
        return;
    const bool flushed = m_file->flush();
    // The error text is read before reset destroys the QFile, and the file is released even when
    // the flush failed.
    const QString error = m_file->errorString();
    m_file.reset();
    if (!flushed)
        throw Exception(QStringLiteral("Can not write file: ") + m_fileName + QStringLiteral(", ") + error);
}

} // namespace tessaline
