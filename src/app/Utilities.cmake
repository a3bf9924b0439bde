# Settings storage and system utilities, one pair per line.
