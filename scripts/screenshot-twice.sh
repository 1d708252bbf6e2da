#!/usr/bin/env bash
# Plays the same autoplayed battle twice from fresh players with one seed and checks that the
# screenshots taken mid-battle are the same picture, byte for byte.
#   screenshot-twice.sh MUDFRONT ASSETS_DIR
set -euo pipefail
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# The graphics drivers keep allocations for the life of the process that the leak checker cannot
# even name; the game's own code is leak-checked by the tests that draw nothing.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for run in 1 2; do
    mkdir -p "$work/data$run"
    "$bin" --headless --autoplay --seed 7 --screenshot-time 8 --window 640x360 --assets "$assets" \
        --data-dir "$work/data$run" --screenshot "$work/shot$run.png" >"$work/log$run" 2>&1 || {
        if grep -q "no off-screen renderer" "$work/log$run"; then
            echo "no off-screen renderer here; nothing to compare"
            exit 0
        fi
        cat "$work/log$run" >&2
        exit 1
    }
done
a=$(sha256sum <"$work/shot1.png")
b=$(sha256sum <"$work/shot2.png")
echo "run 1: $a"
echo "run 2: $b"
[ "$a" = "$b" ]
