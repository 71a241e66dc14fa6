#!/usr/bin/env bash
# Builds the browser's Poltrax (scripts/build-web.sh) and serves it on 127.0.0.1 with the
# cross-origin isolation headers that its threaded build needs; prints the address to open.
#   scripts/web.sh [--port N] [--no-isolation]     (port 8080 unless told; 0 takes any free one)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-web.sh"
exec python3 "$root/scripts/serve-web.py" "$root/build-web/site" "$@"
