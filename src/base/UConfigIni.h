#pragma once

#include <QString>

namespace tessaline {

//! The optional settings file: GetAppDataFolder("Tessaline") + "config.ini". The program never
//! writes it.
QString GetConfigIniFileName();

//! One key of config.ini, read from the file at the moment of the call; a missing file or key
//! gives the default.
QString ReadConfigString(const QString &section, const QString &key, const QString &defaultValue);
int ReadConfigInteger(const QString &section, const QString &key, int defaultValue);

//! Rows fetched per round trip: "DBRead"/"ReadBuffer", default 50; when that yields 50 the older
//! "Unload"/"ReadBuffer" is read instead. The range check is the caller's.
int GetReadBufferSetting();

//! "DBRead"/"ReadAhead": whether database sources are read on a thread of their own while rows are
//! converted and written; the default when unset.
bool GetReadAheadSetting(bool defaultValue);

//! "DBImport"/"DefaultFieldType": the column type for a column whose type cannot be mapped; empty
//! unless set.
QString GetDefaultFieldType();

//! "Convert"/"Validate": whether items count their rows after the load when their session does not
//! say; false unless set.
bool GetValidateSetting();

//! "Convert"/"ParallelItems": how many items of a many-table run may run at once; 1 unless set.
int GetParallelItemsSetting();

//! "TableCreate"/"ForeignKeys": whether a many-table run gives the tables it creates the foreign keys
//! between them when their session does not say; true unless set.
bool GetForeignKeysSetting();

} // namespace tessaline
