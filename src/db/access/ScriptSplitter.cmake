# Statement splitting of scripts, one pair per line.
