#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the project needs, only those that are missing.
set -euo pipefail

packages=(
  cmake g++ pkg-config make ccache
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools libqt6sql6-sqlite libqt6svg6 qt6-translations-l10n
  qcoro-qt6-dev nlohmann-json3-dev libzip-dev zipcmp zipmerge ziptool zlib1g-dev
  libcpp-httplib-dev libboost-dev libpng-dev libsqlite3-dev libpq-dev libssl-dev
  postgresql postgresql-contrib
  xvfb xauth xdotool hyperfine imagemagick fonts-lato zip unzip poppler-utils g++-mingw-w64-x86-64
  librsvg2-bin dpkg-dev desktop-file-utils appstream systemd nsis python3 python3-yaml lintian man-db heaptrack
  clang libclang-rt-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All build dependencies are installed."
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
