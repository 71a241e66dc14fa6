#!/usr/bin/env bash
# Builds Poltrax and starts it in the folder you are in (its file dialogs open there); the
# build keeps the panel pictures beside the program, where it finds them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "$root/build/poltrax" "$@"
