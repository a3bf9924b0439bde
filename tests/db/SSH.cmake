# Tests of the SSH tunnel.
