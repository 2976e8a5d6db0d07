#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens every window of the program from the keyboard under X, uses each command once and saves a screenshot
# of each step: the main window with a history, its questions (Hủy/Esc cancels), the tool windows, the script
# editor running its example, the help window, a message box and a second start.
# Usage: scripts/window-shots.sh BUILD_DIR OUT_DIR   (needs: install-deps.sh shots)
# Without DISPLAY it starts its own Xvfb of SCREEN (default 1280x1024); with one (say Xvfb and openbox) it uses
# it as it is. SCALE=2 starts the program at scale 2 (QT_SCALE_FACTOR).
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-shots}")
mkdir -p "$out"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 ${SCREEN:-1280x1024}x24" "$0" "$build" "$out"
fi
if [ -n "${SCALE:-}" ]; then export QT_SCALE_FACTOR=$SCALE; fi

work=$(mktemp -d)
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
second=""
trap 'kill "$app" ${second:+"$second"} 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
"$build/app/drovane" & app=$!
sleep 3
main=$(xdotool search --sync --onlyvisible --name "^Máy tính bỏ túi Drovane$" | head -1)

shot() { sleep 0.8; import -window root "$out/$1.png"; }
win() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
keys() { xdotool key --delay 120 "$@"; }
type_() { xdotool type --delay 40 "$1"; }
focus_main() { xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"; sleep 0.3; }
# Ctrl+1 ... Ctrl+6 open the tool windows; each closes with Esc.
tool() { focus_main; keys "ctrl+$1"; sleep 1.2; }

shot 00-main
for e in "1+2" "Sin(1)" "2^100" "Sqrt(2)"; do type_ "$e"; keys Return; sleep 0.3; done
shot 01-main-history
type_ "qq1+1"; keys Return; sleep 1; shot 02-question-missing-variable
keys Escape; shot 03-question-cancelled
keys ctrl+Delete; type_ "1/0"; sleep 0.5; shot 04-preview-failing-line
keys ctrl+Delete
# Công cụ ▸ Tìm chính xác giai thừa: a question that feeds a calculation.
keys alt+c; sleep 0.5; keys Down Down Down Down Return; sleep 1; shot 05-question-factorial
keys Escape; sleep 0.5

tool 1; shot 06-equation-opened
keys Return; shot 07-equation-roots; keys Escape
tool 2; keys ctrl+Tab; sleep 0.3; keys Return; shot 08-system-text; keys Escape
tool 3; keys Return; shot 09-tools-derivative
keys ctrl+Tab Return; shot 10-tools-limit
keys ctrl+Tab Return; shot 11-tools-integral
keys ctrl+Tab Return; shot 12-tools-extremum; keys Escape
tool 4; shot 13-graph-curves; keys Escape
tool 5; keys Return; shot 14-base
keys ctrl+a; type_ "12G"; keys Return; sleep 1; shot 15-message-box; keys Return; sleep 0.5; keys Escape

tool 6; shot 16-script-opened
keys ctrl+r; sleep 1; shot 17-script-intro                          # the example's first message box
keys Return; sleep 0.5; keys 1 Return; sleep 0.5; keys minus 3 Return; sleep 0.5; keys 2 Return
shot 18-script-result; keys Return; shot 19-script-after-run; keys Escape; sleep 0.5

focus_main; keys F1; sleep 1.2; shot 20-help; keys Escape; sleep 0.5
# Another window over the main one; a second start brings the running main window to the front.
xdotool windowminimize "$main"; sleep 1; shot 21-before-second-start
"$build/app/drovane" & second=$!
sleep 3; shot 22-second-start
echo "screenshots in $out"
