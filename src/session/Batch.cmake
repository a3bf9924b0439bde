# Batch files.
target_sources(tessaline_core PRIVATE
    ULogonBatchFileCreator.cpp ULogonBatchFileCreator.h
)
