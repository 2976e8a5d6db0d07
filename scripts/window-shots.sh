#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens every tool window from the main window's menu under Xvfb, uses each command once and saves a
# screenshot of each step. Usage: scripts/window-shots.sh BUILD_DIR OUT_DIR   (needs: install-deps.sh shots)
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-shots}")
mkdir -p "$out"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$out"
fi

work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
"$build/app/drovane" & app=$!
sleep 3
main=$(xdotool search --sync --onlyvisible --name "Máy tính bỏ túi Drovane" | head -1)

shot() { sleep 0.8; import -window root "$out/$1.png"; }
win() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
keys() { xdotool key --delay 120 "$@"; }

# Công cụ ▸ the n-th item (separators are skipped by the arrow keys).
tool() {
  xdotool windowraise "$main"; xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 130 10 click 1; sleep 0.5
  for _ in $(seq "$1"); do keys Down; done
  keys Return; sleep 1
}

shot 00-main
tool 10; shot 01-menu-scripts-opened                                # Soạn thảo kịch bản
w=$(win "Soạn thảo kịch bản"); xdotool windowfocus --sync "$w"
keys ctrl+r; sleep 1; shot 02-script-intro                          # the example's first message box
keys Return; sleep 0.5; keys 1 Return; sleep 0.5; keys minus 3 Return; sleep 0.5; keys 2 Return
shot 03-script-result; keys Return; shot 04-script-after-run

tool 4; g=$(win "Vẽ đồ thị của hàm số"); xdotool windowfocus --sync "$g"  # Vẽ đồ thị hàm số
keys Return; shot 05-graph-default

tool 1; e=$(win "Giải phương trình"); xdotool windowfocus --sync "$e"       # Giải phương trình
keys Return; shot 06-equation-roots

tool 2; s=$(win "Hệ tuyến tính"); xdotool windowfocus --sync "$s"          # Giải hệ Tuyến Tính
keys ctrl+Tab; sleep 0.3; keys Return; shot 07-system-text

tool 3; t=$(win "Các công cụ Toán học"); xdotool windowfocus --sync "$t"   # Đạo hàm / tích phân / ...
keys Return; shot 08-tools-derivative
keys ctrl+Tab Return; shot 09-tools-limit
keys ctrl+Tab Return; shot 10-tools-integral
keys ctrl+Tab Return; shot 11-tools-extremum

tool 8; b=$(win "Chuyển đổi cơ số"); xdotool windowfocus --sync "$b"       # Đổi hệ cơ số
keys Return; shot 12-base
echo "screenshots in $out"
