#pragma once

#include "db/access/UScriptSplitter.h"
#include "kinds/mssql/USQLServerUniProvider.h"
#include "kinds/oracle/UOracleUniProvider.h"
#include "kinds/postgres/UPostgreSQLUniProvider.h"
#include "kinds/sqlite/USQLiteUniProvider.h"

#include <cstdint>
#include <vector>

namespace tessaline::fuzz {

//! The script rules of every kind, then the default ones.
inline const std::vector<TScriptRules> &KindScriptRules() {
    static const std::vector<TScriptRules> rules = {
        TSQLServerUniProvider().ScriptRules(), TOracleUniProvider().ScriptRules(),
        TPostgreSQLUniProvider().ScriptRules(), TSQLiteUniProvider().ScriptRules(), TScriptRules()};
    return rules;
}

//! Lexical rules from the bits of a byte: every combination, not only the kinds' own.
inline TSqlLexerRules LexerRulesOf(uint8_t bits) {
    TSqlLexerRules rules;
    rules.NestedComments = bits & 1;
    rules.BracketNames = bits & 2;
    rules.BacktickNames = bits & 4;
    rules.EscapeStrings = bits & 8;
    rules.DollarQuotes = bits & 16;
    rules.AlternativeQuotes = bits & 32;
    return rules;
}

} // namespace tessaline::fuzz
