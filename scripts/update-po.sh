#!/usr/bin/env bash
# Collects every text marked for translation (Tr, TrN, TrNoop, TrEn, TrEnN, TrEnNoop; see
# src/base/i18n.h) into po/poltrax.pot and merges it into each po/LANG.po. Texts in a
# catalogue's own source language are filled in by themselves (the window's Polish into pl.po,
# the command line's English into en.po); every other new or changed text is left empty or
# marked fuzzy for a translator. `scripts/update-po.sh --check` changes nothing and fails when
# po/poltrax.pot lacks a marked text or holds one no longer marked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

english_note="English source text"
extract() {
  # Sorted by file, so that the template changes only where the sources do.
  find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --from-code=UTF-8 --language=C++ --files-from=- --output="$1" \
      --package-name=poltrax --msgid-bugs-address= --add-comments=TRANSLATORS: \
      --sort-by-file --add-location=file --no-wrap --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=TrNoop \
      "--keyword=TrEn:1,\"$english_note\"" "--keyword=TrEnN:1,2,\"$english_note\"" \
      "--keyword=TrEnNoop:1,\"$english_note\"" 2>&1 |
    grep -v -e 'msgid-bugs-address' -e 'Makevars' -e 'MSGID_BUGS_ADDRESS' -e 'specify an --msgid' >&2 || true
  # Without a date, so that two changes to the texts merge without a conflict.
  sed -i '/^"POT-Creation-Date: /d' "$1"
}

msgids() {
  # The messages of a catalogue, one line each (context, singular and plural joined).
  msgattrib --no-obsolete --no-wrap "$1" |
    awk '/^(msgctxt|msgid|msgid_plural) /{ key = key $0 "|"; next }
         /^msgstr/{ if (key != "") print key; key = ""; next }
         /^"/{ if (key != "") key = key $0; next }' | LC_ALL=C sort
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
extract "$work/poltrax.pot"

if [ "${1:-}" = "--check" ]; then
  if ! diff <(msgids po/poltrax.pot) <(msgids "$work/poltrax.pot") >"$work/diff"; then
    echo "po/poltrax.pot is not up to date with the marked texts (< only in po/poltrax.pot," >&2
    echo "> only in the sources); run scripts/update-po.sh and translate the new texts:" >&2
    cat "$work/diff" >&2
    exit 1
  fi
  exit 0
fi

cmp -s "$work/poltrax.pot" po/poltrax.pot || cp "$work/poltrax.pot" po/poltrax.pot

for po in po/*.po; do
  lang=$(basename "$po" .po)
  msgmerge --quiet --no-fuzzy-matching --sort-by-file --add-location=file --no-wrap --no-wrap -o "$work/$lang.po" "$po" po/poltrax.pot
  msgattrib --no-obsolete --add-location=file --no-wrap -o "$work/$lang.po" "$work/$lang.po"
  python3 scripts/po_fill_source.py "$lang" "$english_note" "$work/$lang.po"
  msgcat --sort-by-file --add-location=file --no-wrap -o "$work/$lang.po" "$work/$lang.po"
  cmp -s "$work/$lang.po" "$po" || cp "$work/$lang.po" "$po"
done
echo "Updated po/poltrax.pot and po/*.po; translate what msgfmt --statistics counts as" \
     "untranslated or fuzzy:" >&2
for po in po/*.po; do
  printf '%s: ' "$po" >&2
  msgfmt --check --statistics -o /dev/null "$po"
done
