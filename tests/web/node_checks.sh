#!/usr/bin/env bash
# The browser build under node equals the desktop build: the field tests pass there, and the
# value table is the same text, bit for bit, in both kinds of browser build and at any number
# of threads.
#   node_checks.sh NATIVE_VALUE_TABLE BUILD_WEB_FOLDER
set -euo pipefail
native=$1
web=$2
for f in "$web/mt/tests_field.js" "$web/mt/web_value_table.js" "$web/st/web_value_table.js"; do
    if [ ! -f "$f" ]; then
        echo "web_node_checks: skipped: $f was not built (no Emscripten?)" >&2
        exit 77
    fi
done
# Node's own fetch cannot load the loader's wasm file from a path.
run() { node --no-experimental-fetch "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$native" > "$work/native"
"$native" --threads 4 > "$work/native-4"
cmp "$work/native" "$work/native-4"
run "$web/st/web_value_table.js" > "$work/st"
run "$web/mt/web_value_table.js" --threads 4 > "$work/mt"
status=0
for kind in st mt; do
    if ! diff -u "$work/native" "$work/$kind"; then
        echo "web_node_checks: the $kind build's value table differs from the desktop's" >&2
        status=1
    fi
done
echo "web_node_checks: value table equal ($(wc -l < "$work/native") lines)"
(cd "$web/mt" && run tests_field.js --gtest_brief=1) || status=1
exit $status
