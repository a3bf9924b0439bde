# Batch files.
