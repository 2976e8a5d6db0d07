#!/usr/bin/env bash
# Builds the Debian package of a build folder, unpacks it and checks that it holds the programs, the data
# files, the .desktop file and the icon, and that the unpacked drovane-calc, started from an empty folder,
# finds the prime table it was installed with while keeping mem.txt in the user's data folder.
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
want=(usr/bin/drovane-calc usr/share/drovane/prime.txt)
[ -f "$build/app/drovane" ] && want+=(usr/bin/drovane usr/share/drovane/Help.rtf
                                       usr/share/applications/drovane.desktop
                                       usr/share/icons/hicolor/scalable/apps/drovane.svg)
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
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
