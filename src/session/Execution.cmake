# The session executor's progress arithmetic and outputers.
target_sources(tessaline_core PRIVATE
    UProgressMonitor.cpp UProgressMonitor.h
)
