/*
 * Drives a TFileWriter through one whole file for tests: TTestTable fills a destination structure
 * column by column, and WriteRows feeds rows in the writer's call order and returns the file's
 * bytes.
 */
#include "WriterTestSupport.h"

#include "EngineTestSupport.h"

#include <QFile>

namespace tessaline::test {

TTestTable::TTestTable(const QString &kind, const QString &table) : Parser(KindDateParser(kind)) {
    Struct.DBType = kind;
    Struct.TableName = table;
    // Struct only points at the parser that Parser owns, so Struct is usable only while this
    // TTestTable lives.
    Struct.DateParser = Parser.get();
}

void TTestTable::AddColumn(const QString &name, TFieldType type, const QString &dbType,
                           const QString &dateFormat) {
    Struct.FieldNames.append(name);
    Struct.SetFieldType(name, type);
    Struct.FieldDBTypes.Add(name, dbType);
    if (!dateFormat.isEmpty())
        Struct.DateFormats.Add(name, dateFormat);
}

QByteArray WriteRows(TFileWriter &writer, const QString &fileName, const QList<QStringList> &rows) {
    writer.SetFileName(fileName);
    writer.BeforeWork();
    for (const QStringList &row : rows) {
        writer.BeginRecord();
        for (int i = 0; i < row.size(); ++i)
            writer.SetValue(i, row.at(i));
        writer.Write();
    }
    // The file is read only after AfterWork, so anything the writer writes at the end is included.
    writer.AfterWork();
    return ReadFileBytes(fileName);
}

QByteArray ReadFileBytes(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tessaline::test
