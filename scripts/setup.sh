#!/usr/bin/env bash
# Installs every Debian package Poltrax needs to build, run and test, when any is missing.
# Works as root or through sudo; does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins
  libfreetype-dev libfontconfig-dev fonts-liberation2
  libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-apps x11-utils libxfixes3 openbox wmctrl xclip python3
  desktop-file-utils shared-mime-info
  heaptrack
  emscripten dpkg-dev chromium
  gettext locales qt6-translations-l10n
  librsvg2-bin poppler-utils
)

# The locales the language tests run the program under, as a desktop in each language has them.
locales=(pl_PL.UTF-8 en_US.UTF-8 uk_UA.UTF-8)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# locale -a names them in lower case without the dash: pl_PL.utf8.
ungenerated=()
for l in "${locales[@]}"; do
  if ! locale -a 2>/dev/null | grep -qx "${l%%.*}.utf8"; then
    ungenerated+=("$l")
  fi
done
if [ ${#ungenerated[@]} -ne 0 ]; then
  echo "Generating the locales: ${ungenerated[*]}" >&2
  for l in "${ungenerated[@]}"; do
    "${as_root[@]}" sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -qx "${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${as_root[@]}" locale-gen >/dev/null
fi
