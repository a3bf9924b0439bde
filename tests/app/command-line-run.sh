#!/bin/sh
# Runs the program with arguments and no display in a throw-away home. A run that names no job, a run
# whose log file cannot be written, a run with a key nobody reads and a run of a kind nobody knows
# start nothing, exit with code 2 and say why in one line on standard error; nothing else reaches the
# screen.
set -u
program=$1
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-cli-XXXXXX")
trap 'rm -rf "$home"' EXIT
fail=0
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM= "$program" "$@" 2>&1 >/dev/null
}
# name, expected start of the standard error line, arguments
check() {
    name=$1
    expected=$2
    shift 2
    err=$(run "$@")
    rc=$?
    [ $rc -eq 2 ] || { echo "$name: exit code $rc"; fail=1; }
    case $err in
    "tessaline: $expected"*) ;;
    *) echo "$name: standard error was: $err"; fail=1 ;;
    esac
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || { echo "$name: more than one line"; fail=1; }
}
mkdir -p "$home/logs"
# Short logon keys are keys too.
check "no job" "no job: give workspace=" source_kind=SQLite database=x logfile="$home/logs/run.log"
grep -q "no job" "$home/logs/run.log" || { echo "no job: not in the log"; fail=1; }
touch "$home/plain"
check "unwritable log" "cannot write the log file $home/plain/run.log" session=x.uld \
    logfile="$home/plain/run.log"
check "log in a missing folder" "cannot write the log file $home/none/run.log" session=x.uld \
    logfile="$home/none/run.log"
[ ! -e "$home/none" ] || { echo "the missing folder was created"; fail=1; }

# Nothing runs and no log is written when a key or a kind is wrong.
known_kinds="known kinds: SQL Server, Oracle, PostgreSQL, SQLite"
check "misspelt job key" 'unknown key "sesion" (did you mean "session"?)' sesion=x.uld \
    logfile="$home/logs/key.log"
check "misspelt log key" 'unknown key "logfle" (did you mean "logfile"?)' session=x.uld \
    logfle="$home/logs/key.log"
check "misspelt logon key" 'unknown key "pg_sever" (did you mean "pg_server"?)' session=x.uld \
    pg_sever=db logfile="$home/logs/key.log"
check "unknown key" 'unknown key "colour" (tessaline --help lists the keys)' session=x.uld colour=blue \
    logfile="$home/logs/key.log"
check "unknown kind argument" \
    "unknown target kind \"pgsql\" (from the argument target_kind); $known_kinds" \
    session=x.uld target_kind=pgsql logfile="$home/logs/key.log"
printf '[SourceDB]\r\nDBType=Access\r\n' >"$home/access.uld"
check "unknown kind in the session file" \
    "unknown source kind \"Access\" (from the section SourceDB of the session file); $known_kinds" \
    session="$home/access.uld" target_kind=SQLite logfile="$home/logs/key.log"
[ ! -e "$home/logs/key.log" ] || { echo "a run with a wrong key or kind wrote a log"; fail=1; }
mkdir "$home/folder.uld"
err=$(run session="$home/folder.uld" source_kind=SQLite target_kind=SQLite logfile="$home/logs/dir.log")
rc=$?
[ $rc -eq 2 ] || { echo "a folder as session file: exit code $rc ($err)"; fail=1; }
grep -q "folder.uld" "$home/logs/dir.log" || { echo "a folder as session file: not in the log"; fail=1; }

[ $fail -eq 0 ] && echo "runs that cannot start say so on standard error and exit 2"
exit $fail
