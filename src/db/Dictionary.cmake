# The database dictionary: table descriptions and the generic readers, one pair per line.
target_sources(tessaline_core PRIVATE
    UDBDictionary.cpp UDBDictionary.h
    UUniDBDictionary.cpp UUniDBDictionary.h
)
