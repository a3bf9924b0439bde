// The column and table map texts of session files: a destination's columns ("DestFields"), a
// many-to-many map's table pairs ("TableMaps") and fields maps ("FieldsMaps"), and one fields map
// text. Each text either loads or is refused with an Exception, and what loaded is saved and
// loaded again as the same.
#include "FuzzSupport.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "engine/UConvertOptions.h"
#include "session/UNToNItemMapOptions.h"
#include "session/UTableDestOptions.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>

using namespace tessaline;

namespace {

const QString Section = QStringLiteral("Load");

// Loads the value, as the only key of a file, into loaded; when it loads, saves loaded into a new
// file and loads that into again. False when no ini line can hold the value or the text is refused.
bool LoadSaveLoad(const QString &key, const QString &value, TDataConvertModel &loaded,
                  TDataConvertModel &again) {
    const QString fileName = fuzz::WorkFolder() + QStringLiteral("/maps.ini");
    QFile::remove(fileName);
    try {
        TMyIniFile(fileName).WriteString(Section, key, value);
        loaded.LoadFromFile(TMyIniFile(fileName), Section);
    } catch (const Exception &) {
        return false;
    }
    QFile::remove(fileName);
    {
        TMyIniFile saved(fileName);
        loaded.SaveToFile(saved, Section);
    }
    try {
        again.LoadFromFile(TMyIniFile(fileName), Section);
    } catch (const Exception &e) {
        fuzz::Fail("a saved text cannot be loaded", value, e.Message());
    }
    return true;
}

QString ColumnsOf(const TTableDestOptions &options) {
    QStringList columns;
    for (int i = 0; i < options.ColumnCount(); ++i)
        columns.append(options.ColumnNames().at(i) + u'/' + options.ColumnDateFormat(i) + u'/' +
                       options.ColumnNullText(i));
    return columns.join(u'|');
}

void DestFields(const QString &value) {
    TTableDestOptions loaded;
    TTableDestOptions again;
    if (LoadSaveLoad(QStringLiteral("DestFields"), value, loaded, again) &&
        (ColumnsOf(again) != ColumnsOf(loaded) || !again.SameAs(loaded)))
        fuzz::Fail("saved columns load as other columns", ColumnsOf(loaded), ColumnsOf(again));
}

QString ItemsOf(const QList<TItemMapItem> &items) {
    QStringList texts;
    for (const TItemMapItem &item : items)
        texts.append(QString::number(item.Selected) + u'/' + item.SourceName + u'/' + item.DestName);
    return texts.join(u'|');
}

void ItemMaps(const QString &key, const QString &value) {
    QList<TItemMapItem> items;
    QList<TItemMapItem> itemsAgain;
    TTableItemMapDestColumnOptions loaded;
    TTableItemMapDestColumnOptions again;
    loaded.SetItems(&items);
    again.SetItems(&itemsAgain);
    if (!LoadSaveLoad(key, value, loaded, again))
        return;
    if (ItemsOf(itemsAgain) != ItemsOf(items))
        fuzz::Fail("saved table maps load as other maps", ItemsOf(items), ItemsOf(itemsAgain));
    if (!again.SameAs(loaded))
        fuzz::Fail("saved fields maps load as other maps", loaded.FieldsMaps().Text(),
                   again.FieldsMaps().Text());
}

QString EntriesOf(const QList<TFieldMapEntry> &entries) {
    QStringList texts;
    for (const TFieldMapEntry &entry : entries)
        texts.append(QString::number(entry.Included) + u'/' + entry.SourceName + u'/' + entry.DestName +
                     u'/' + entry.DateFormat);
    return texts.join(u'|');
}

void FieldsMapText(const QString &value) {
    const QList<TFieldMapEntry> entries = TFieldsMapStringTranslator::Parse(value);
    const QList<TFieldMapEntry> again =
        TFieldsMapStringTranslator::Parse(TFieldsMapStringTranslator::Format(entries));
    // The flag is written as 0 whatever it was.
    if (EntriesOf(again) != EntriesOf(entries))
        fuzz::Fail("a formatted fields map parses as another map", EntriesOf(entries), EntriesOf(again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::UseSqliteSides();
    FuzzedDataProvider input(data, size);
    const int which = input.ConsumeIntegralInRange<int>(0, 3);
    const QString value = QString::fromStdString(input.ConsumeRemainingBytesAsString());
    switch (which) {
    case 0:
        DestFields(value);
        break;
    case 1:
        ItemMaps(TTableItemMapDestColumnOptions::TableMapsKey, value);
        break;
    case 2:
        ItemMaps(QStringLiteral("FieldsMaps"), value);
        break;
    default:
        FieldsMapText(value);
        break;
    }
    return 0;
}
