#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages from a clean copy of the sources, the way a buildd does:
# dpkg-buildpackage on debian/. The maintainer, the home page and the screenshot come from the CMake
# cache of BUILD_DIR (README, "Packaging"); without a maintainer there, DEBFULLNAME and DEBEMAIL name
# whoever builds, as for dch.
# Usage: scripts/make-deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
out="$(mkdir -p "$2" && cd "$2" && pwd)"

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" 2>/dev/null; }
maintainer="$(cached DROVANE_MAINTAINER)"
homepage="$(cached DROVANE_HOMEPAGE)"
screenshot="$(cached DROVANE_SCREENSHOT)"
if [ -z "$maintainer" ] && [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
  maintainer="$DEBFULLNAME <$DEBEMAIL>"
fi
if [ -z "$maintainer" ]; then
  echo "make-deb: no maintainer: cmake -DDROVANE_MAINTAINER='Name <address>' -B $build, or set DEBFULLNAME and DEBEMAIL" >&2
  exit 2
fi

version="$(sed -n '1s/^drovane (\([^)]*\)).*/\1/p' "$src/debian/changelog")"
tree="$out/drovane-$version"
rm -rf "$tree" "$out"/drovane_* "$out"/drovane-dbgsym_*
mkdir -p "$tree"
# What git tracks, and what is new and not ignored: never a build folder.
(cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 -r cp --parents -t "$tree" 2>/dev/null || true)
[ -f "$tree/debian/rules" ] || { echo "make-deb: the copy of the sources has no debian/rules" >&2; exit 1; }

sed -i "s|@DROVANE_MAINTAINER@|${maintainer//&/\\&}|" "$tree/debian/control" "$tree/debian/changelog"
if [ -n "$homepage" ]; then
  sed -i "s|^Standards-Version:|Homepage: $homepage\nStandards-Version:|" "$tree/debian/control"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
(cd "$tree" && DROVANE_HOMEPAGE="$homepage" DROVANE_SCREENSHOT="$screenshot" \
  DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc)
ls "$out"/*.deb "$out"/*.dsc
