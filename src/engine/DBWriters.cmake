# Database writers and their write strategies.
target_sources(tessaline_core PRIVATE
    UDBWriteExecutor.cpp UDBWriteExecutor.h
    UDBWriter.cpp UDBWriter.h
    UDBWriteSettings.cpp UDBWriteSettings.h
)
