#!/usr/bin/env bash
# Builds Poltrax and starts it in the folder that holds its pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/pictures"
exec "$root/build/poltrax" "$@"
