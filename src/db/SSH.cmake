# The SSH tunnel.
