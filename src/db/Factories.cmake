# The per-side object factories, one pair per line.
target_sources(tessaline_core PRIVATE
    UDBConvertObjectFactory.cpp UDBConvertObjectFactory.h
    UDBObjectFactory.cpp UDBObjectFactory.h
)
