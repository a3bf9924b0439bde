# The per-side object factory, one pair per line.
target_sources(tessaline_core PRIVATE
    UDBObjectFactory.cpp UDBObjectFactory.h
)
