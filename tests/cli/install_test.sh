#!/usr/bin/env bash
# Installs the build in $1 into a fresh prefix, checks the installed files, and has the
# installed launcher render the "window" layout from an empty folder: the picture must equal
# the reference $2 (made in the source pictures folder), which shows that the installed program
# found its pictures.
set -euo pipefail
build=$1
reference=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/poltrax share/applications/poltrax.desktop \
         share/icons/hicolor/32x32/apps/poltrax.png share/icons/hicolor/64x64/apps/poltrax.png; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
for k in $(seq -f '%03g' 1 13); do
    [ -f "$prefix/share/poltrax/g$k.gif" ] || { echo "not installed: g$k.gif" >&2; exit 1; }
done
[ -x "$prefix/bin/poltrax" ] || { echo "the launcher is not executable" >&2; exit 1; }

entry="$prefix/share/applications/poltrax.desktop"
grep -qx "Exec=$prefix/bin/poltrax" "$entry" || { echo "Exec does not name the launcher" >&2; exit 1; }
grep -qx 'Icon=poltrax' "$entry" || { echo "no icon in the desktop entry" >&2; exit 1; }
grep -q '^Categories=Education;' "$entry" || { echo "not in the education menu" >&2; exit 1; }
grep -q '^Comment=Pole elektrostatyczne' "$entry" || { echo "no Polish comment" >&2; exit 1; }
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi

mkdir "$work/empty"
cd "$work/empty"
"$prefix/bin/poltrax" --render --charge 400,300,-3 --charge 300,300,2 --equipotential 350,250 \
    --window shown.png
cmp -s shown.png "$reference" || {
    echo "the installed program's window differs from $reference (pictures not found?)" >&2
    exit 1
}
# The launcher keeps the caller's folder for the command line: the picture landed here.
[ "$(ls)" = "shown.png" ] || { echo "unexpected files: $(ls)" >&2; exit 1; }
echo "installed and rendered with its pictures"
