#!/usr/bin/env bash
# Runs every fuzz target of a build for SECONDS each, JOBS at a time, from the seeds in fuzz/corpus/<name>/.
# New inputs go to BUILD_FUZZ_DIR/work/<name>/, crashes, leaks and slow inputs to BUILD_FUZZ_DIR/findings/<name>/.
# Usage: fuzz/run.sh BUILD_FUZZ_DIR [SECONDS] [JOBS] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "$1" && pwd)"
seconds="${2:-60}"
jobs="${3:-4}"
shift $(( $# < 3 ? $# : 3 ))

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin"/fuzz_*; do [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $bin" >&2; exit 2; }

run_one() {
  local name="$1" here="$2" bin="$3" seconds="$4"
  local work="$bin/work/$name" found="$bin/findings/$name" log="$bin/logs/$name.log"
  mkdir -p "$work" "$found" "$bin/logs" "$here/corpus/$name"
  local dict=()
  [ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
  # -timeout=1: no input may take a second; long computations must honour the stop request.
  "$bin/fuzz_$name" "$work" "$here/corpus/$name" "${dict[@]}" -max_total_time="$seconds" -timeout=1 \
    -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$found/" \
    >"$log" 2>&1 || true
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$here" "$bin" "$seconds"

status=0
printf '%-10s %14s %10s %9s\n' target executions exec/s findings
for name in "${targets[@]}"; do
  log="$bin/logs/$name.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  findings=$(find "$bin/findings/$name" -type f | wc -l)
  printf '%-10s %14s %10s %9s\n' "$name" "${execs:-?}" "${rate:-?}" "$findings"
  [ "$findings" -eq 0 ] || { status=1; find "$bin/findings/$name" -type f -printf '    %p\n'; }
done
exit $status
