/*
 * Decides whether the command line asks only for help or the version, and builds the texts printed
 * for each. CmdLineInfoAsked looks at nothing but a lone argument, so a key=value job, or any
 * second argument beside a flag, gives None. The two text functions only build strings; they print
 * nothing themselves.
 */
#include "app/UCmdLineHelp.h"

#include "app/UVersion.h"

namespace tessaline {

TCmdLineInfo CmdLineInfoAsked(const QStringList &arguments) {
    // Only a single argument can ask for information: "--help logfile=run.log" has two arguments
    // and so gives None.
    if (arguments.size() != 1)
        return TCmdLineInfo::None;
    const QString &argument = arguments.first();
    // The comparison is exact and case-sensitive, so "--HELP" or "-help" gives None.
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
        return TCmdLineInfo::Help;
    // The version has no short form; "-v" falls through to None.
    if (argument == QLatin1String("--version"))
        return TCmdLineInfo::Version;
    return TCmdLineInfo::None;
}

// The text is fixed and is not built from TDBConvertApp::CmdLineKeys or TRunExitCode, so a key or
// exit code added there appears here only when it is also written in by hand.
QString CmdLineHelpText() {
    return QStringLiteral(
        "Usage: tessaline                     opens the main window\n"
        "       tessaline key=value ...       runs one job without a window\n"
        "       tessaline --help | --version\n"
        "\n"
        "Jobs (the first key with a value runs, after both databases are logged on):\n"
        "  workspace=FILE      a list of session files, one path a line, run in order\n"
        "  session=FILE        one session file (.uld, .ulq, .ula, .uls)\n"
        "  source_sql=FILE     a SQL script run against the source database\n"
        "  dest_sql=FILE       a SQL script run against the target database\n"
        "  sql=FILE            a SQL script run against the source database\n"
        "\n"
        "Batch file (stores the logons in the session file, runs nothing; passwords from\n"
        "TESSALINE_SOURCE_PASSWORD / TESSALINE_TARGET_PASSWORD or one line each on standard input):\n"
        "  make_batch=FILE     the session file; logon keys behind source_ / target_ per side\n"
        "  batch_file=FILE     the batch file (default: beside the session)\n"
        "  batch_log=FILE      the log its runs write (default: beside the session)\n"
        "\n"
        "The run:\n"
        "  logfile=FILE        the run's log: every message goes there, none to the screen\n"
        "  source_kind=KIND    SQL Server (default), Oracle, SQLite or PostgreSQL\n"
        "  target_kind=KIND    Oracle (default), SQL Server, SQLite or PostgreSQL\n"
        "  validate=1          count each item's rows in source and target after the load; an item\n"
        "                      whose counts disagree fails (validate=0 turns a session's check off)\n"
        "  write_mode=MODE     one_by_one, batch_operate, loader, values_array or simple_upsert\n"
        "                      (default: config.ini [DBWrite] WriteMode, else the target kind's own)\n"
        "  parallel=N          run up to N tables of a tables-to-tables session at once, each in a\n"
        "                      process of its own (default: config.ini [Convert] ParallelItems, else 1)\n"
        "\n"
        "Logons (without them, from the SourceDB and TargetDB sections of the session file):\n"
        "  SQL Server   mssql_server= mssql_port= mssql_database= mssql_auth= mssql_username=\n"
        "               mssql_password=\n"
        "  Oracle       oracle_database= oracle_username= oracle_password= oracle_mode= oracle_unicode=\n"
        "               or scripts for a DBA to run: oracle_script_folder= oracle_script_form=\n"
        "               oracle_script_commit= oracle_script_ddl= (docs/oracle-scripts.md)\n"
        "  SQLite       sqlite_database=\n"
        "  PostgreSQL   pg_server= pg_port= pg_database= pg_username= pg_password=\n"
        "\n"
        "Exit codes: 0 every job and item succeeded; 1 the run finished but an item failed or partly\n"
        "failed; 2 the run could not start or run its job (the log, or for a log that cannot be written\n"
        "and a missing job standard error, says why).\n"
        "Documentation: docs/command-line.md and docs/session-files.md of the distribution.\n");
}

QString CmdLineVersionText() {
    // With a version "1.2" and a commit "abc", the result is "Tessaline 1.2 (commit abc)" followed
    // by a newline.
    return QStringLiteral("Tessaline ") + ProgramVersion() + QStringLiteral(" (commit ") + BuildCommit() +
           QStringLiteral(")\n");
}

} // namespace tessaline
