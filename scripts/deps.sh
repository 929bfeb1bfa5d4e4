#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# it installs only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache lld pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-translations-l10n
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation
  libxi-dev
  libpolyclipping-dev
  libcgal-dev
  libglu1-mesa-dev
  libssl-dev libcurl4-openssl-dev
  libjpeg62-turbo-dev libpng-dev libtiff-dev
  ghostscript poppler-utils hp2xx
  python3-ezdxf
  pxlib-dev
  xvfb xdotool imagemagick librsvg2-bin
  desktop-file-utils libxml2-utils groff-base man-db xdg-utils lintian
  mmdebstrap
  tesseract-ocr tesseract-ocr-ces
  assimp-utils
  dbus-daemon python3-dbus python3-gi libglib2.0-bin
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Czech users run a Czech locale, and the suite runs its number and text
# tests under it: make cs_CZ.UTF-8 where the machine has only C locales.
if ! locale -a 2>/dev/null | grep -qiE '^cs_CZ\.utf-?8$'; then
  echo "Making the locale cs_CZ.UTF-8"
  $SUDO localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8
fi
