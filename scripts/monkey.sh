#!/usr/bin/env bash
# The monkey under AddressSanitizer and UndefinedBehaviorSanitizer: random
# taps (on and off the screen), drags, back presses and suspend/resume
# through every screen. Builds only what it needs, in build/monkey.
# Usage: scripts/monkey.sh [SEED] [EVENTS]      (defaults: 1 and 3000)
# A failing run writes its events as a headless script to
# build/monkey/monkey-failure.txt (replay: vellora --headless --script FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${1:-1}"
events="${2:-3000}"
dir=build/monkey
jobs="${MONKEY_JOBS:-$(nproc)}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DVELLORA_SANITIZE=ON \
  -DVELLORA_BENCH=OFF -DVELLORA_TOOLS=OFF > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" --target vellora_monkey -j "$jobs" > "$dir.build.log" 2>&1 || { tail -n 40 "$dir.build.log"; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export MONKEY_SEED="$seed" MONKEY_EVENTS="$events" MONKEY_EXPECT_SCREENS="${MONKEY_EXPECT_SCREENS:-0}" MONKEY_SCRIPT_OUT="$PWD/$dir/monkey-failure.txt"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$dir/bin/vellora_monkey"
