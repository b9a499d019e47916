#!/usr/bin/env bash
# Fuzzes loading settings.bin with clang's libFuzzer (built in build/fuzz).
# Usage: scripts/fuzz.sh            a short run of 100000 inputs (./test runs it)
#        scripts/fuzz.sh SECONDS    a longer run, e.g. scripts/fuzz.sh 1800
# New inputs it finds stay in a temporary folder; a crash leaves its input in
# the current directory and the exit code non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(scripts/setup.sh fuzz | tail -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -gt 0 ]; then limit=(-max_total_time="$1"); else limit=(-runs=100000 -seed=1); fi
rc=0
"$dir/bin/fuzz_settings" "${limit[@]}" -max_len=65536 -print_final_stats=1 "$work" fuzz/corpus/settings \
  >"$work/log" 2>&1 || rc=$?
grep -E "^(Done|stat::number_of_executed_units)|ERROR|SUMMARY|crash-|deadly" "$work/log" || true
[ "$rc" -eq 0 ] && echo "fuzz_settings: 0 crashes" || echo "fuzz_settings: FAILED (exit $rc)"
exit "$rc"
