# Settings storage and system utilities, one pair per line.
target_sources(tessaline_core PRIVATE
    UConfigIni.cpp UConfigIni.h
    UConsole.cpp UConsole.h
    UFolders.cpp UFolders.h
    UMyIniFile.cpp UMyIniFile.h
    UNameValueList.cpp UNameValueList.h
    URegistry.cpp URegistry.h
    UStrUtils.cpp UStrUtils.h
    USysInfo.cpp USysInfo.h
    UTextFiles.cpp UTextFiles.h
)
