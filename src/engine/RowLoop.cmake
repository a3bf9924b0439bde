# The conversion item, the row loop, its status, the bad-rows file and the option model's bases.
