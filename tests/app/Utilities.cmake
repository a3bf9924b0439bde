# Tests of the settings storage and system utilities.
