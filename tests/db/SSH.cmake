# The SSH tunnel against the throw-away sshd, forwarding to the throw-away PostgreSQL server (the
# fixture "sshd" brings the fixture "postgres" with it).
tessaline_add_tests(ssh_tests
    SOURCES LogonTestSupport.h USSHConnectionTest.cpp
    LIBS tessaline_test_sshd tessaline_test_postgres Qt6::Network
    LABELS server
    FIXTURES sshd)
