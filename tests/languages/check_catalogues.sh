#!/usr/bin/env bash
# Every catalogue in the folder given is well formed, complete against poltrax.pot and has
# neither an untranslated nor a fuzzy message.
set -uo pipefail
folder=$1
failed=0
for po in "$folder"/*.po; do
  statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || failed=1
  echo "$(basename "$po"): $statistics"
  case $statistics in
    *untranslated* | *fuzzy*) echo "$po: translate every message and clear each fuzzy mark" >&2
                              failed=1 ;;
  esac
  if ! LC_ALL=C msgcmp "$po" "$folder/poltrax.pot" >/dev/null 2>&1; then
    echo "$po lacks messages of poltrax.pot; run scripts/update-po.sh:" >&2
    LC_ALL=C msgcmp "$po" "$folder/poltrax.pot" >&2
    failed=1
  fi
done
exit $failed
