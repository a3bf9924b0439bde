// The database kinds of the program as the tests expect them registered: the names that choose each
// kind, its class prefix and its provider, and the roles every kind registers a class for.
#pragma once

#include <vector>

namespace tessaline::test {

struct TKindCase {
    //! Texts that name the kind: its prefix, its provider name, other spellings.
    std::vector<const char *> names;
    const char *prefix;
    const char *provider;
};

inline const std::vector<TKindCase> &KindCases() {
    static const std::vector<TKindCase> cases = {
        {{"MsSql", "SQL Server"}, "MsSql", "SQL Server"},
        {{"Oracle", "oracle"}, "Oracle", "Oracle"},
        {{"Sqlite", "SQLite"}, "Sqlite", "SQLite"},
        {{"Postgres", "PostgreSQL"}, "Postgres", "PostgreSQL"},
    };
    return cases;
}

//! Roles every kind registers a class for, created without arguments.
inline const std::vector<const char *> &KindRoles() {
    static const std::vector<const char *> roles = {"DBHelper",     "DBDictionary",     "DBLogonOption",
                                                    "TableCreator", "DateFormatParser", "Writer"};
    return roles;
}

} // namespace tessaline::test
