# Statement splitting of scripts, one pair per line.
target_sources(tessaline_core PRIVATE
    UScriptSplitter.cpp UScriptSplitter.h
)
