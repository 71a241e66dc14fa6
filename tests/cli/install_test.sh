#!/usr/bin/env bash
# Installs the build in $1 into a fresh prefix, checks the installed files, and has the built
# and the installed program render the "window" layout from an empty folder: each picture must
# equal the reference $2 (made in the source pictures folder), which shows that the program
# found its pictures without being started beside them. Last, the files the install lists are
# removed as the README says, which must leave nothing behind.
set -euo pipefail
build=$1
reference=$2
work=$(mktemp -d)
# The install writes its list of files into the build; keep the one of the user's own install.
manifest="$build/install_manifest.txt"
if [ -f "$manifest" ]; then cp "$manifest" "$work/kept_manifest"; fi
restore() {
    if [ -f "$work/kept_manifest" ]; then cp "$work/kept_manifest" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
}
trap restore EXIT
prefix="$work/prefix with space"

render() {
    "$1" --render --charge 400,300,-3 --charge 300,300,2 --equipotential 350,250 --window shown.png
    cmp -s shown.png "$reference" || {
        echo "$1 drew a window that differs from $reference (pictures not found?)" >&2
        exit 1
    }
    # The caller's folder stays: the picture landed here, and nothing else.
    [ "$(ls)" = "shown.png" ] || { echo "unexpected files: $(ls)" >&2; exit 1; }
    rm shown.png
}

mkdir "$work/empty"
cd "$work/empty"
render "$build/poltrax"

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/poltrax share/applications/poltrax.desktop \
         share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/poltrax.png \
         share/icons/hicolor/scalable/apps/poltrax.svg; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
for k in $(seq -f '%03g' 1 13); do
    [ -f "$prefix/share/poltrax/g$k.gif" ] || { echo "not installed: g$k.gif" >&2; exit 1; }
done
[ -x "$prefix/bin/poltrax" ] || { echo "the program is not executable" >&2; exit 1; }
if readelf -S "$prefix/bin/poltrax" | grep -q '\.debug_'; then
    echo "the installed program keeps its debug information" >&2
    exit 1
fi

entry="$prefix/share/applications/poltrax.desktop"
grep -qx "Exec=$prefix/bin/poltrax %f" "$entry" || { echo "Exec does not name the program and a file" >&2; exit 1; }
grep -qx 'MimeType=application/x-poltrax-charges;' "$entry" || { echo "no charge-file type in the desktop entry" >&2; exit 1; }
grep -qx 'Icon=poltrax' "$entry" || { echo "no icon in the desktop entry" >&2; exit 1; }
grep -q '^Categories=Education;' "$entry" || { echo "not in the education menu" >&2; exit 1; }
grep -q '^Comment=Pole elektrostatyczne' "$entry" || { echo "no Polish comment" >&2; exit 1; }
# A hint (two main categories, say) is a fault of the entry too: menus may list it twice.
said=$(desktop-file-validate "$entry" 2>&1) || { echo "$said" >&2; exit 1; }
[ -z "$said" ] || { echo "desktop-file-validate: $said" >&2; exit 1; }

render "$prefix/bin/poltrax"

# The charge files' type: the desktop's database, made from the installed file, maps *.ped to it.
mime="$work/mime"
mkdir -p "$mime/packages"
cp "$prefix/share/mime/packages/poltrax.xml" "$mime/packages/"
update-mime-database "$mime"
grep -qx 'application/x-poltrax-charges:\*\.ped' "$mime/globs" || { echo "*.ped is not a charge file" >&2; exit 1; }

# Uninstalling: every installed file is in the list, and removing them empties the prefix.
xargs -d '\n' rm -f -- < "$manifest"
left=$(find "$prefix" -type f)
[ -z "$left" ] || { echo "left after uninstalling: $left" >&2; exit 1; }
echo "built, installed, rendered with the pictures and uninstalled"
