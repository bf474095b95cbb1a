#!/usr/bin/env bash
# CPU use of an idle screen in a real window under Xvfb (target: at most 5%
# of a core). Usage: bench/idle_cpu.sh [PIMO] [SCENE]
set -euo pipefail
pimo="${1:-build/default/pimo}"
scene="${2:-Scene_Title}"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1600x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
data="$(mktemp -d)"
DISPLAY="$display" SDL_AUDIODRIVER=dummy "$pimo" --scene "$scene" --data-dir "$data" >/dev/null 2>&1 &
game=$!
sleep 6  # let the intro finish
t0=$(awk '{print $14 + $15}' "/proc/$game/stat")
sleep 5
t1=$(awk '{print $14 + $15}' "/proc/$game/stat")
kill "$game" 2>/dev/null || true
hz=$(getconf CLK_TCK)
awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN { printf "idle %s: %.1f%% of a core\n", "'"$scene"'", (b - a) / hz / 5 * 100 }'
rm -rf "$data"
