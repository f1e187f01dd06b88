#!/usr/bin/env bash
# The one list of Debian packages Scenovo needs to build, run and test.
# Installs only what is missing; silent when everything is already there.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git clang-format ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-l10n-tools libgl-dev
  qt6-qpa-plugins
  qt6-image-formats-plugins
  qt6-base-private-dev
  libpoppler-qt6-dev poppler-utils
  libtesseract-dev tesseract-ocr tesseract-ocr-fra tesseract-ocr-eng
  libzip-dev zipcmp zipmerge ziptool unzip zip
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-color-emoji
  curl wrk nginx-light
  python3-openpyxl
  python3-reportlab
  xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
