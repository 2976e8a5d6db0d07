#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Generates the locales the locale tests run under, when they are missing and we may (root or sudo).
# Without them those tests skip.
set -euo pipefail
want=(vi_VN.UTF-8 de_DE.UTF-8)
have="$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')"
missing=()
for l in "${want[@]}"; do
  echo "$have" | grep -qx "$(echo "$l" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')" || missing+=("$l")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || { echo "setup-locales: not root, ${missing[*]} stay missing"; exit 0; }
  sudo="sudo -n"
fi
[ -f /etc/locale.gen ] && command -v locale-gen >/dev/null || { echo "setup-locales: no locale-gen"; exit 0; }
for l in "${missing[@]}"; do
  grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
done
$sudo locale-gen >/dev/null
