# The SSH tunnel over libssh.
target_sources(tessaline_core PRIVATE
    USSHConnection.cpp USSHConnection.h
)
