#!/usr/bin/env bash
# Fuzzes loading settings.bin and game.bin with clang's libFuzzer (built in
# build/fuzz), one target after the other.
# Usage: scripts/fuzz.sh            a short run of 100000 inputs each (./test runs it)
#        scripts/fuzz.sh SECONDS    a longer run of each, e.g. scripts/fuzz.sh 1800
# New inputs it finds stay in a temporary folder; a crash leaves its input in
# the current directory and the exit code non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(scripts/setup.sh fuzz | tail -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -gt 0 ]; then limit=(-max_total_time="$1"); else limit=(-runs=100000 -seed=1); fi
rc=0
for target in settings game; do
  mkdir -p "$work/$target"
  one=0
  "$dir/bin/fuzz_$target" "${limit[@]}" -max_len=65536 -print_final_stats=1 "$work/$target" "fuzz/corpus/$target" \
    >"$work/$target.log" 2>&1 || one=$?
  grep -E "^(Done|stat::number_of_executed_units)|ERROR|SUMMARY|crash-|deadly" "$work/$target.log" || true
  [ "$one" -eq 0 ] && echo "fuzz_$target: 0 crashes" || echo "fuzz_$target: FAILED (exit $one)"
  [ "$one" -eq 0 ] || rc=$one
done
exit "$rc"
