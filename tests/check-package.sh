#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build folder, unpacks it and checks that it holds the programs, the data
# files, the .desktop file and the icon, and that the unpacked drovane-calc, started from an empty folder,
# finds the prime table it was installed with while keeping mem.txt in the user's data folder. Then each
# validator that is installed (scripts/install-deps.sh test brings them) judges what the package ships:
# appstreamcli the metainfo, desktop-file-validate the menu entry, lintian the package (no error), man the
# Vietnamese manual pages.
# Usage: tests/check-package.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb="$(ls "$work"/out/*.deb)"
dpkg-deb -x "$deb" "$work/root"
echo "package: $(basename "$deb")"

status=0
want=(usr/bin/drovane-calc usr/share/drovane/prime.txt usr/share/doc/drovane/copyright
      usr/share/doc/drovane/changelog.gz)
gui=0
[ -f "$build/app/drovane" ] && gui=1
[ $gui -eq 1 ] && want+=(usr/bin/drovane usr/share/drovane/Help.rtf
                         usr/share/applications/drovane.desktop
                         usr/share/icons/hicolor/scalable/apps/drovane.svg
                         usr/share/metainfo/io.github.drovane.Drovane.metainfo.xml)
pages=(drovane-calc)
[ $gui -eq 1 ] && pages+=(drovane)
if command -v help2man >/dev/null; then
  for p in "${pages[@]}"; do want+=("usr/share/man/man1/$p.1.gz"); done
fi
for f in "${want[@]}"; do
  [ -e "$work/root/$f" ] || { echo "missing in the package: $f"; status=1; }
done
if dpkg-deb -c "$deb" | grep -qE '/(mem|function)\.txt$'; then echo "the package holds a state file"; status=1; fi

# The unpacked tree stands in for /usr: bin/../share/drovane is where the program looks.
mkdir "$work/empty"
cd "$work/empty"
export XDG_DATA_HOME="$work/data"
out="$("$work/root/usr/bin/drovane-calc" 'IsPrime(7919)' 'Prime(1000)' 'z=5' 2>&1)" || true
expected=$'1\n7919\n5'
[ "$out" = "$expected" ] || { echo "drovane-calc from an empty folder printed: $out"; status=1; }
[ -f "$XDG_DATA_HOME/drovane/mem.txt" ] || { echo "mem.txt was not written to the data folder"; status=1; }
[ -z "$(ls -A)" ] || { echo "files appeared in the working folder: $(ls -A)"; status=1; }
cd "$work"

# The validators, each where it is installed.
if [ $gui -eq 1 ] && command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/root/usr/share/metainfo/io.github.drovane.Drovane.metainfo.xml" ||
    { echo "appstreamcli refuses the metainfo"; status=1; }
fi
if [ $gui -eq 1 ] && command -v desktop-file-validate >/dev/null; then
  # Hints are advice; warnings and errors are not.
  report="$(desktop-file-validate "$work/root/usr/share/applications/drovane.desktop" 2>&1 || true)"
  echo "$report"
  if echo "$report" | grep -qE ': (error|warning):'; then echo "desktop-file-validate refuses drovane.desktop"; status=1; fi
fi
if command -v lintian >/dev/null; then
  report="$(lintian --allow-root "$deb" 2>&1 || true)"
  echo "$report"
  if echo "$report" | grep -q '^E: '; then echo "lintian reports errors"; status=1; fi
fi
if command -v man >/dev/null; then
  for p in "${pages[@]}"; do
    page="$work/root/usr/share/man/man1/$p.1.gz"
    [ -f "$page" ] || continue
    text="$(MANWIDTH=100 man -l "$page" 2>&1)"
    for heading in TÊN "TÓM TẮT" "MÔ TẢ" "TÙY CHỌN"; do
      echo "$text" | grep -q "^$heading" || { echo "$p(1) has no section $heading"; status=1; }
    done
    echo "$text" | grep -q -- "--help" || { echo "$p(1) lacks its options"; status=1; }
  done
fi
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
