#!/bin/sh
# The window mode without a display: one line on standard error that says why and how to run without
# a window, nothing on standard output, exit code 2; both when no display is set and when the one set
# cannot be reached.
set -u
program=$1
home=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-nodisplay-XXXXXX")
trap 'rm -rf "$home"' EXIT
fail=0
check() {
    what=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" "$@" "$program" \
        >"$home/out" 2>"$home/err"
    rc=$?
    [ $rc -eq 2 ] || { echo "$what: exit code $rc"; fail=1; }
    [ -s "$home/out" ] && { echo "$what: wrote to standard output: $(cat "$home/out")"; fail=1; }
    lines=$(wc -l <"$home/err")
    [ "$lines" -eq 1 ] || { echo "$what: $lines lines on standard error:"; cat "$home/err"; fail=1; }
    case $(cat "$home/err") in
    "tessaline: the main window needs a display ("*"key=value arguments"*) ;;
    *) echo "$what printed: $(cat "$home/err")"; fail=1 ;;
    esac
}
check "no display" QT_QPA_PLATFORM=
check "no display for xcb" QT_QPA_PLATFORM=xcb
# A display that nobody serves.
check "unreachable display" QT_QPA_PLATFORM=xcb DISPLAY=:237
[ $fail -eq 0 ] && echo "no display: one line, exit code 2"
exit $fail
