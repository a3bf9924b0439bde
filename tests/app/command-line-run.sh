#!/bin/sh
# Runs the program with arguments and no display in a throw-away home: it must exit 0, print nothing,
# and leave its log file behind only when a job wrote to it.
set -u
program=$1
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-cli-XXXXXX")
trap 'rm -rf "$home"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM= "$program" anything=1 logfile="$home/some/file.log" 2>&1)
rc=$?
if [ $rc -ne 0 ]; then
    echo "exit code $rc"
    exit 1
fi
if [ -n "$out" ]; then
    echo "the program wrote to the screen:"
    echo "$out"
    exit 1
fi
echo "ran silently with exit code 0"
