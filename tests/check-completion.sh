#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of drovane-calc, driven as bash drives it on Tab: the options, the commands, a
# command's own options, the function names (a user function among them), the values of --angle.
# The zsh one is checked for its syntax where zsh is installed.
# Usage: tests/check-completion.sh DROVANE_CALC SOURCE_DIR
set -uo pipefail
calc="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
mkdir -p "$XDG_DATA_HOME/drovane"
printf 'Hyp(a,b)=Sqrt(a^2+b^2)\r\n' >"$XDG_DATA_HOME/drovane/function.txt"
mkdir "$work/bin"
ln -s "$(readlink -f "$calc")" "$work/bin/drovane-calc"
status=0
# complete WORDS...: what Tab offers for the last word.
complete_words() {
  PATH="$work/bin:$PATH" bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _drovane_calc
    printf "%s\n" "${COMPREPLY[@]}" | grep -v "^$" | sort' _ "$src/data/completion/drovane-calc.bash" "$@"
}
expect() {
  local want="$1"; shift
  local got
  got="$(complete_words "$@" | tr '\n' ' ')"
  if [ "$got" != "$want" ]; then echo "drovane-calc ${*:2}<Tab>: offered '$got', want '$want'"; status=1; fi
}
expect "--functions --functions-list " drovane-calc --fun
expect "--no-ask --no-save " drovane-calc --no
expect "roots " drovane-calc ro
expect "--no-domain-edge --no-extremum --no-sign-change " drovane-calc roots x --no
expect "deg " drovane-calc --angle d
expect "Hyp " drovane-calc Hy
expect "Nck " drovane-calc -d 3 Nc
expect "Sqr Sqrt " drovane-calc fraction Sqr
expect "" drovane-calc --bogus-prefix
if command -v zsh >/dev/null; then
  zsh -n "$src/data/completion/_drovane-calc" || { echo "zsh refuses _drovane-calc"; status=1; }
else
  echo "zsh is not installed: _drovane-calc is checked for its syntax elsewhere"
fi
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
