#!/bin/sh
# "--help", "-h" and "--version" print their text, exit 0, and start nothing: no window (no display
# here), no log, no settings in the throw-away home.
set -u
program=$1
version=$2
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-info-XXXXXX")
trap 'rm -rf "$home"' EXIT
fail=0
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM= "$program" "$@" 2>&1
}
for arg in --help -h; do
    out=$(run "$arg"); rc=$?
    [ $rc -eq 0 ] || { echo "$arg: exit code $rc"; fail=1; }
    case $out in
    "Usage: tessaline"*) ;;
    *) echo "$arg printed: $out"; fail=1 ;;
    esac
    for word in "session=FILE" "logfile=FILE" "sqlite_database=" "pg_password=" "docs/command-line.md"; do
        case $out in *"$word"*) ;; *) echo "$arg: no $word"; fail=1 ;; esac
    done
done
out=$(run --version); rc=$?
[ $rc -eq 0 ] || { echo "--version: exit code $rc"; fail=1; }
case $out in
"Tessaline $version (commit "*")") ;;
*) echo "--version printed: $out"; fail=1 ;;
esac
left=$(find "$home" -mindepth 1 | head -5)
[ -z "$left" ] || { echo "files left behind: $left"; fail=1; }
[ $fail -eq 0 ] && echo "help and version printed, nothing started"
exit $fail
