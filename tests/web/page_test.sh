#!/usr/bin/env bash
# Runs the page test (page_test.mjs) in headless Chromium against the built site, with the
# desktop program for the reference pictures. Skips (77) where Chromium or the site is missing.
#   page_test.sh POLTRAX SITE_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
site=$(realpath "$2")
skip() { echo "web_page: skipped: $1 (scripts/setup.sh installs it)" >&2; exit 77; }
[ -f "$site/index.html" ] && [ -f "$site/mt/poltrax.js" ] && [ -f "$site/st/poltrax.js" ] ||
    skip "the site was not built ($site)"
chromium=${POLTRAX_CHROMIUM:-}
if [ -z "$chromium" ]; then
    # Debian's command is a wrapper script; the browser itself lies beside its libraries.
    if [ -x /usr/lib/chromium/chromium ]; then chromium=/usr/lib/chromium/chromium
    else chromium=$(command -v chromium || command -v chromium-browser || true); fi
fi
[ -n "$chromium" ] || skip "chromium is not installed"
command -v node >/dev/null || skip "node is not installed"
command -v python3 >/dev/null || skip "python3 is not installed"
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    # puppeteer-core only: it brings no browser of its own.
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >&2)
fi
screens=${POLTRAX_WEB_SCREENS:-$(dirname "$site")/screens}
exec node "$here/page_test.mjs" --program "$program" --site "$site" --chromium "$chromium" \
    --screens "$screens"
