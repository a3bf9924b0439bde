# The statement builder and the file writers.
target_sources(tessaline_core PRIVATE
    UDataWriter.cpp UDataWriter.h
    UFileWriter.cpp UFileWriter.h
    USqlCreator.cpp USqlCreator.h
    USqlWriter.cpp USqlWriter.h
    UTxtWriter.cpp UTxtWriter.h
)
