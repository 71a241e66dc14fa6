#!/usr/bin/env bash
# The window program started where no desktop can be reached (no DISPLAY at all, as over a
# plain remote shell, or one that does not answer): one line that says so and names --render,
# and exit status 2, never Qt's own text or an abort.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

check() {
    local what=$1 want=$2
    shift 2
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" >out.txt 2>err.txt </dev/null
    local status=$?
    [ "$status" -eq 2 ] || { echo "$what: exit status $status, not 2" >&2; cat err.txt >&2; exit 1; }
    [ ! -s out.txt ] || { echo "$what: wrote to standard output" >&2; exit 1; }
    [ "$(wc -l <err.txt)" -eq 1 ] || { echo "$what: not one line:" >&2; cat err.txt >&2; exit 1; }
    grep -qx "poltrax: $want; poltrax --render makes the pictures without one (see --help)" \
        err.txt || { echo "$what: said" >&2; cat err.txt >&2; exit 1; }
}

check "no DISPLAY" "no display to open the window on" -u DISPLAY
# A display number nobody serves: the X socket for it does not exist.
check "a display nobody serves" "cannot open the display :32123" DISPLAY=:32123
echo "no display: one line and status 2"
