# The session executor's progress arithmetic and outputers.
target_sources(tessaline_core PRIVATE
    UConvertSessionObjectFactory.cpp UConvertSessionObjectFactory.h
    UConvertSessionExecutor.cpp UConvertSessionExecutor.h
    UOutputer.cpp UOutputer.h
    UProgressMonitor.cpp UProgressMonitor.h
)
