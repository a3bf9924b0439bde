#!/bin/sh
# Runs the program with arguments and no display in a throw-away home. A run that names no job, and a
# run whose log file cannot be written, start nothing, exit with code 2 and say why in one line on
# standard error; nothing else reaches the screen.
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
check "no job" "no job: give workspace=" anything=1 logfile="$home/logs/run.log"
grep -q "no job" "$home/logs/run.log" || { echo "no job: not in the log"; fail=1; }
touch "$home/plain"
check "unwritable log" "cannot write the log file $home/plain/run.log" session=x.uld \
    logfile="$home/plain/run.log"
check "log in a missing folder" "cannot write the log file $home/none/run.log" session=x.uld \
    logfile="$home/none/run.log"
[ ! -e "$home/none" ] || { echo "the missing folder was created"; fail=1; }
[ $fail -eq 0 ] && echo "runs that cannot start say so on standard error and exit 2"
exit $fail
