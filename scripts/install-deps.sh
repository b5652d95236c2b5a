#!/usr/bin/env bash
# Installs the Debian packages Trevalk needs to build and test, when they are missing.
set -euo pipefail

packages=(build-essential cmake pkg-config libgtest-dev
          # the window and its offscreen tests
          qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
          # SHA-256 of the data files against the build's manifest of them
          nettle-dev
          # Qt's own dialog texts (OK/Abbrechen, the file dialog) in German
          qt6-translations-l10n
          # the fuzz targets (scripts/fuzz.sh)
          clang-14 libclang-rt-14-dev libfuzzer-14-dev
          # ./run.sh --screenshot: a virtual display and a screen grab (ImageMagick also
          # reads the board's colours in the installation tests)
          xvfb xauth x11-utils imagemagick
          # the installation tests: validators, the MIME database, the Debian package
          desktop-file-utils appstream shared-mime-info dpkg-dev file
          # scripts/check-format.sh
          clang-format)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
