# Tests of the conversion item and the row loop.
