#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs, only those not yet present.
# Usage: scripts/install-deps.sh [gui] [test] [fuzz] [shots] [bench]
set -euo pipefail

pkgs=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
      libgmp-dev libjpeg-dev libpng-dev libedit-dev libboost-dev)
for want in "$@"; do
  case "$want" in
    gui) pkgs+=(qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools libgl-dev librsvg2-bin fonts-dejavu-core
                fonts-liberation2) ;; # qt6-tools-dev: the CMake module that runs lrelease
    test) pkgs+=(xvfb xauth locales libjpeg-turbo-progs libpng-tools help2man appstream desktop-file-utils lintian man-db
                 xfsprogs btrfs-progs # the file systems of the crash images
                 debhelper fakeroot mmdebstrap zsh) ;; # debhelper: make deb; mmdebstrap: the clean root of the package test
    fuzz) pkgs+=(clang-14 libclang-rt-14-dev) ;;
    shots) pkgs+=(xvfb xauth xdotool imagemagick openbox) ;; # screenshots of the windows under Xvfb
    bench) pkgs+=(qalc apcalc bc python3-numpy   # the peers bench/peers.sh measures against
                  galculator qalculate-gtk xvfb xauth openbox x11-utils libx11-dev libxext-dev libxtst-dev) ;; # and bench/gui.sh
  esac
done

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
