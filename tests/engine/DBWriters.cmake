# Tests of the database writers and their write strategies.
