# Logon options, logons and the stored password form, one pair per line.
target_sources(tessaline_core PRIVATE
    UDBLogon.cpp UDBLogon.h
    UDBLogonOption.cpp UDBLogonOption.h
    ULogonOption.cpp ULogonOption.h
    ULogonStorage.cpp ULogonStorage.h
    UOfflineTarget.cpp UOfflineTarget.h
    UPasswordCipher.cpp UPasswordCipher.h
    USSHConnectionOption.cpp USSHConnectionOption.h
)
