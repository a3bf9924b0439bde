# Sessions and their option objects.
target_sources(tessaline_core PRIVATE
    UDBSubOptions.cpp UDBSubOptions.h
    UQuerySourceOptions.cpp UQuerySourceOptions.h
    UTableDestOptions.cpp UTableDestOptions.h
    UTableSourceOptions.cpp UTableSourceOptions.h
)
target_sources(tessaline_core PRIVATE
    UConvertSession.cpp UConvertSession.h
    UItemMapOptions.cpp UItemMapOptions.h
    ULoadOrder.cpp ULoadOrder.h
    UMissingTableCreator.cpp UMissingTableCreator.h
    URunForeignKeys.cpp URunForeignKeys.h
    UNItemSetOptions.cpp UNItemSetOptions.h
    UNToNItemMapOptions.cpp UNToNItemMapOptions.h
    USetOptions.cpp USetOptions.h
)
