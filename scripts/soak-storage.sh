#!/usr/bin/env bash
# Soaks settings.bin's saves: two copies saving at once under a reader, and
# a save loop killed with kill -9 at random moments, many more times than
# ./test does. Prints the figures (kills, saves, lost; reads, not whole).
# Usage: scripts/soak-storage.sh [KILLS] [SAVES] [SEED]   (defaults 5000, 5000, the clock)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(scripts/setup.sh release | tail -n 1)
VELLORA_KILL_ROUNDS="${1:-5000}" VELLORA_RACE_SAVES="${2:-5000}" VELLORA_KILL_SEED="${3:-$(date +%s)}" \
  "$dir/bin/vellora_tests" --gtest_filter='StorageRaceTest.*'
