# Tests of the statement splitting of scripts.
