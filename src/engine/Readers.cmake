# Table structures and data readers of the conversion engine, one pair per line.
target_sources(tessaline_core PRIVATE
    UDataReader.cpp UDataReader.h
    UDBReadSettings.cpp UDBReadSettings.h
    ULobConvertOptions.cpp ULobConvertOptions.h
    UReadAheadDataReader.cpp UReadAheadDataReader.h
    UTableStruct.cpp UTableStruct.h
    UUniDBReader.cpp UUniDBReader.h
)
