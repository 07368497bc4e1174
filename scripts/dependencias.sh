#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, runs and tests with.
set -euo pipefail
PACOTES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libxlsxwriter-dev libcurl4-openssl-dev pxlib-dev libshp-dev
  libgtest-dev googletest libbenchmark-dev
  libqt6sql6-ibase  # benchmark-only: Qt's QIBASE driver, a baseline for the row fetch
  xvfb xauth openssl python3
  poppler-utils qpdf  # the PDF tests read back and check every file written
  fonts-dejavu-core fonts-dejavu-extra  # the reports' fonts
  fonts-freefont-otf  # a face with CFF outlines for the PDF tests
  clang libclang-rt-14-dev  # the fuzz targets (libFuzzer and the sanitizers)
)
faltam=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${faltam[@]}"
fi
