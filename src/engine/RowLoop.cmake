# The conversion item, the row loop, its status, the bad-rows file and the option model's bases.
target_sources(tessaline_core PRIVATE
    UBadFileCreator.cpp UBadFileCreator.h
    UConvertItem.cpp UConvertItem.h
    UConvertOptions.cpp UConvertOptions.h
    UConvertStatus.cpp UConvertStatus.h
    UIterativeConverter.cpp UIterativeConverter.h
)
