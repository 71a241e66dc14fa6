#!/usr/bin/env bash
# A soak of the real window: SECONDS of random use of everything a user can reach (clicks and
# drags with both buttons, scroll bars, wheel, keys, resizes, every menu command by mouse and by
# keyboard, boxes and file dialogs), under a private Xvfb with openbox; then the close box and
# "Tak". Fails on a crash, a hang, a sanitizer report or memory that keeps growing, and prints
# its figures at the end. SEED repeats a run's choices (a random one is printed when not given).
#   scripts/soak.sh 60 1                                      # the test command's minute
#   scripts/soak.sh 3600 7                                    # an hour
#   POLTRAX_PROGRAM=build-asan/poltrax scripts/soak.sh 600 7  # under the sanitizers
# Without POLTRAX_PROGRAM the program is built into build/ first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: scripts/soak.sh SECONDS [SEED]" >&2
    exit 2
fi
if [ -z "${POLTRAX_PROGRAM:-}" ]; then
    "$root/scripts/build.sh"
    export POLTRAX_PROGRAM="$root/build/poltrax"
fi
export POLTRAX_PICTURES="${POLTRAX_PICTURES:-$root/pictures}"
exec python3 "$root/scripts/soak.py" "$@"
