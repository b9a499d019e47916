#!/usr/bin/env bash
# CPU share of the game's window idle on the title and during play, beside a
# bare SDL program, under a virtual X server with software OpenGL.
# Usage: scripts/idle-cpu.sh [SECONDS [--gl]]   (needs xvfb: apt-get install xvfb)
# --gl: the game on the GL renderer too, as it drew before it chose SDL's
# software renderer for a software GL.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${VELLORA_BUILD_DIR:-build/release}
cmake --build "$dir" --target bench_IdleWindowBench >&2
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: apt-get install xvfb" >&2; exit 2; }
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/bin/bench_IdleWindowBench" "${1:-6}" ${2:+"$2"}
