#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, judged as a sponsor would.
#   build:   builds the source and binary packages (scripts/make-deb.sh) into BUILD_DIR/deb and checks what
#            the package holds; lintian --pedantic on the whole upload (no error, no warning), appstreamcli
#            on the metainfo, desktop-file-validate on the menu entry, man, whatis and apropos on the
#            manual pages in the C locale, the Vietnamese pages' date taken from the changelog.
#   install: installs that package with only its declared dependencies into a clean Debian root made by
#            mmdebstrap from the archive, and runs both programs there.
# A part that cannot run here (no debhelper, no network, not root) says why and is skipped (exit 77).
# Usage: tests/check-package.sh BUILD_DIR build|install
set -euo pipefail
build="$(cd "$1" && pwd)"
mode="$2"
src="$(cd "$(dirname "$0")/.." && pwd)"
out="$build/deb"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
skip() { echo "SKIPPED: $*"; exit 77; }
status=0
fail() { echo "FAILED: $*"; status=1; }

if [ "$mode" = build ]; then
  rm -f "$out"/drovane_*.deb # a package of an earlier run is never taken for this one's
  for tool in dpkg-buildpackage dh dh_auto_configure help2man; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh test brings it)"
  done
  # A package built to be tested needs a maintainer line like any other; the cache or the builder's
  # DEBFULLNAME/DEBEMAIL give the real one, and a local one stands in for a test build without either.
  if ! grep -q '^DROVANE_MAINTAINER:STRING=.' "$build/CMakeCache.txt" && [ -z "${DEBEMAIL:-}" ]; then
    export DEBFULLNAME="Drovane package test" DEBEMAIL="package-test@build.invalid" # RFC 2606: a name that cannot be anyone's
  fi
  if ! bash "$src/scripts/make-deb.sh" "$build" "$out" >"$work/build.log" 2>&1; then
    tail -40 "$work/build.log"
    echo "0 passed, 1 failed"
    exit 1
  fi
  deb="$(ls "$out"/drovane_*.deb)"
  echo "package: $(basename "$deb") $(ls "$out"/*.dsc "$out"/drovane-dbgsym_*.deb 2>/dev/null | xargs -n1 basename | tr '\n' ' ')"
  ls "$out"/drovane-dbgsym_*.deb >/dev/null 2>&1 || fail "no -dbgsym package"
  dpkg-deb -x "$deb" "$work/root"
  root="$work/root"

  want=(usr/bin/drovane-calc usr/bin/drovane usr/share/drovane/prime.txt usr/share/drovane/Help.rtf
        usr/share/doc/drovane/copyright usr/share/doc/drovane/changelog.gz
        usr/share/applications/io.github.drovane.Drovane.desktop
        usr/share/metainfo/io.github.drovane.Drovane.metainfo.xml
        usr/share/icons/hicolor/scalable/apps/drovane.svg usr/share/icons/hicolor/48x48/apps/drovane.png
        usr/share/bash-completion/completions/drovane-calc usr/share/zsh/vendor-completions/_drovane-calc)
  for p in drovane drovane-calc; do want+=("usr/share/man/man1/$p.1.gz" "usr/share/man/vi/man1/$p.1.gz"); done
  for f in "${want[@]}"; do [ -e "$root/$f" ] || fail "missing in the package: $f"; done
  if grep -qE '/(mem|function)\.txt$|lintian/overrides' <<<"$(dpkg-deb -c "$deb")"; then fail "the package holds a state file or an override"; fi
  cmp -s "$root/usr/share/doc/drovane/copyright" "$src/debian/copyright" || fail "the copyright file is not debian/copyright"
  grep -q '48 x 48' <<<"$(file "$root/usr/share/icons/hicolor/48x48/apps/drovane.png")" || fail "the PNG icon is not 48x48"

  # Linked like every Debian program, with the hardening dpkg-buildflags asks for. (The outputs are read
  # whole: grep -q leaving a pipe early would fail the writer under pipefail.)
  for p in drovane drovane-calc; do
    elf="$root/usr/bin/$p"
    dynamic="$(readelf -d "$elf")"
    grep -q '(NEEDED).*libc.so' <<<"$dynamic" || fail "$p is not linked dynamically"
    grep -qE 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" || fail "$p is not linked with bindnow"
    grep -q 'DYN (Position-Independent' <<<"$(readelf -h "$elf")" || fail "$p is no PIE"
    grep -q '__[a-z]*_chk@' <<<"$(readelf --dyn-syms --wide "$elf")" || fail "$p calls no fortified function"
  done
  grep -qx '/usr/share/drovane' <<<"$(strings "$root/usr/bin/drovane-calc")" || fail "the /usr prefix is not compiled in"

  # From an empty folder, with the data found through the compiled-in prefix's neighbours.
  mkdir "$work/empty"
  (cd "$work/empty" && XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$root/usr/share" \
     "$root/usr/bin/drovane-calc" 'IsPrime(7919)' 'Prime(1000)' 'z=5') >"$work/calc.out" 2>&1 || true
  [ "$(cat "$work/calc.out")" = $'1\n7919\n5' ] || fail "drovane-calc from an empty folder printed: $(cat "$work/calc.out")"
  [ -f "$work/data/drovane/mem.txt" ] || fail "mem.txt was not written to the data folder"
  [ -z "$(ls -A "$work/empty")" ] || fail "files appeared in the working folder: $(ls -A "$work/empty")"

  if command -v lintian >/dev/null; then
    changes="$(ls "$out"/drovane_*.changes)"
    echo "lintian --pedantic $(basename "$changes"):"
    lintian --pedantic --allow-root --display-level '>=pedantic' "$changes" >"$work/lintian.out" 2>&1 || true
    cat "$work/lintian.out"
    grep -qE '^[EW]: ' "$work/lintian.out" && fail "lintian reports errors or warnings"
  else
    echo "lintian is not installed: the package is not judged by it"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.drovane.Drovane.metainfo.xml" ||
      fail "appstreamcli refuses the metainfo"
  fi
  if command -v desktop-file-validate >/dev/null; then
    report="$(desktop-file-validate "$root/usr/share/applications/io.github.drovane.Drovane.desktop" 2>&1 || true)"
    [ -z "$report" ] || { echo "$report"; fail "desktop-file-validate has something to say"; }
  fi
  if command -v man >/dev/null && command -v mandb >/dev/null; then
    manroot="$root/usr/share/man"
    for p in drovane drovane-calc; do
      text="$(LC_ALL=C MANWIDTH=100 man --warnings -l "$manroot/man1/$p.1.gz" 2>&1)"
      for heading in NAME SYNOPSIS DESCRIPTION OPTIONS; do
        grep -q "^$heading" <<<"$text" || fail "$p(1) has no section $heading"
      done
      grep -q 'warning' <<<"$text" && fail "groff warns about $p(1): $(grep warning <<<"$text" | head -3)"
      # Every option of --help is in the English page.
      for option in $("$root/usr/bin/$p" --help | grep -oE '^ +(-[a-z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+'); do
        grep -q -- "${option//-/\\\\-}\|$option" <<<"$(zcat "$manroot/man1/$p.1.gz")" || fail "$p(1) lacks $option"
      done
      vi="$(LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$manroot/vi/man1/$p.1.gz" 2>&1)"
      for heading in TÊN "TÓM TẮT" "MÔ TẢ" "TÙY CHỌN"; do
        grep -q "^$heading" <<<"$vi" || fail "the Vietnamese $p(1) has no section $heading"
      done
      # The date is the changelog's (SOURCE_DATE_EPOCH), not the day of the build.
      grep -q '^\.TH .*"Tháng 12 2026"' <<<"$(zcat "$manroot/vi/man1/$p.1.gz")" || fail "the Vietnamese $p(1) is not dated from the changelog"
    done
    # The second synopsis line, the commands as a list and examples that paste into a shell with their quotes.
    vi="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manroot/vi/man1/drovane-calc.1.gz")"
    grep -qE '^ +drovane-calc \[TÙY_CHỌN\.\.\.\] LỆNH \[ĐỐI_SỐ\.\.\.\]' <<<"$vi" || fail "drovane-calc(1) lacks its second synopsis line"
    grep -qE '^ +base +SỐ CƠ_SỐ_CŨ CƠ_SỐ_MỚI$' <<<"$vi" && grep -qE '^ +plot +CÔNG_THỨC ' <<<"$vi" ||
      fail "drovane-calc(1) does not list its commands one by one"
    for page in man1 vi/man1; do
      grep -qF "drovane-calc plot 'Sin(x); Cos(x)' --output g.png" <<<"$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manroot/$page/drovane-calc.1.gz")" ||
        fail "an example of $page/drovane-calc.1 lost its quotes"
    done
    # whatis and apropos read an index of the pages, as mandb makes it for the installed ones.
    cp -r "$manroot" "$work/man"
    mandb -q "$work/man" >/dev/null 2>&1 || true
    grep -q '^drovane-calc (1) *- scientific calculator' <<<"$(LC_ALL=C man -M "$work/man" -f drovane-calc 2>&1)" ||
      fail "whatis drovane-calc: $(LC_ALL=C man -M "$work/man" -f drovane-calc 2>&1)"
    apropos_out="$(LC_ALL=C apropos -M "$work/man" calculator 2>&1 || true)"
    grep -q '^drovane (1)' <<<"$apropos_out" && grep -q '^drovane-calc (1)' <<<"$apropos_out" ||
      fail "apropos calculator: $apropos_out"
  fi
elif [ "$mode" = install ]; then
  deb="$(ls "$out"/drovane_*.deb 2>/dev/null | head -1)"
  [ -n "$deb" ] || skip "no package in $out (the package_builds test makes it)"
  command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed (scripts/install-deps.sh test brings it)"
  [ "$(id -u)" -eq 0 ] || skip "a clean root with chroot needs root"
  mirror="http://deb.debian.org/debian"
  timeout 15 bash -c 'exec 3<>/dev/tcp/deb.debian.org/80' 2>/dev/null || skip "the Debian archive ($mirror) cannot be reached"
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  # The checks run inside the new root while mmdebstrap has it mounted; they leave their verdict outside.
  cat >"$work/inside.sh" <<'EOF'
#!/bin/sh
set -u
root="$1"
report="$DROVANE_REPORT"
run() { chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@"; }
{
  echo "installed: $(chroot "$root" dpkg-query -W -f='${Package} ${Version}' drovane)"
  echo "Recommends (not installed): $(chroot "$root" dpkg-query -W -f='${Recommends}' drovane)"
  echo "packages in the root: $(chroot "$root" dpkg-query -W | wc -l)"
  # 2^100 in all its digits needs GMP, which is opened at the first long integer.
  out="$(run drovane-calc 'IsPrime(7919)' 'Prime(1000)' '2^10' '2^100' 2>&1)"; code=$?
  echo "drovane-calc 'IsPrime(7919)' 'Prime(1000)' '2^10' '2^100': $(echo $out) (exit $code)"
  [ "$out" = "$(printf '1\n7919\n1024\n1267650600228229401496703205376')" ] && echo "calc ok"
  out="$(echo '2*pie' | run drovane-calc 2>&1)"; code=$?
  echo "echo 2*pie | drovane-calc: $out (exit $code)"
  [ $code -eq 1 ] && echo "unknown ok"
  # The libraries drovane-calc opens only when it needs them: declared, so present in the root.
  pictures=yes
  for ext in png jpg; do
    rm -f "$root/tmp/g.$ext"
    run drovane-calc --no-save plot 'Sin(x)' --output "/tmp/g.$ext" >/dev/null 2>&1 || pictures=no
    [ -s "$root/tmp/g.$ext" ] || pictures=no
  done
  echo "drovane-calc plot to PNG and JPEG: $pictures"
  [ $pictures = yes ] && echo "pictures ok"
  if run script -qec true /dev/null >/dev/null 2>&1; then
    out="$(echo '6*7' | run script -qec 'drovane-calc --no-save' /dev/null 2>&1)"
    echo "drovane-calc at a prompt: $(echo $out | tr -d '\r' | head -c 200)"
    case "$out" in *42*) echo "prompt ok" ;; esac
  else
    echo "prompt not run: no pseudo-terminal in the clean root"
  fi
  run drovane --version | head -1
  run timeout 5 drovane >/tmp/gui.out 2>&1; code=$?
  echo "drovane under the offscreen platform: exit $code after 5 s: $(head -c 300 /tmp/gui.out)"
  [ $code -eq 124 ] && echo "gui ok"
} >"$report" 2>&1
EOF
  chmod +x "$work/inside.sh"
  echo "mmdebstrap $suite from $mirror with $(basename "$deb") and only its declared dependencies"
  if ! DROVANE_REPORT="$work/report" timeout 900 mmdebstrap --variant=apt --mode=root --quiet \
         --hook-dir=/usr/share/mmdebstrap/hooks/file-mirror-automount \
         --include="$deb" --customize-hook="$work/inside.sh \"\$1\"" "$suite" /dev/null "$mirror" \
         >"$work/mmdebstrap.log" 2>&1; then
    tail -30 "$work/mmdebstrap.log"
    fail "mmdebstrap could not make the clean root"
  fi
  cat "$work/report" 2>/dev/null || fail "the checks in the clean root left no report"
  for ok in "calc ok" "unknown ok" "pictures ok" "prompt (ok|not run: .*)" "gui ok"; do
    grep -qxE "$ok" "$work/report" 2>/dev/null || fail "in the clean root: no $ok"
  done
else
  echo "usage: $0 BUILD_DIR build|install" >&2
  exit 2
fi
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
