# Database writers and their write strategies.
