#!/bin/sh
# Plays a handful of battles with the headless battle harness: the first and last missions of each
# location, a mission from the middle of each, a boss, a custom battle and 20 quick games. Fails only when a
# battle hangs (no end within the game-time limit), does not start, or the harness crashes; who
# wins does not matter here. Stalemates of the current content (see the campaign table of
# `battle_sim --campaign 1..168 --battles 5`) are a balance matter, not something this run tracks:
# the set below ends today, so a hang here means the code changed. Expects the default preset's
# build (make build).
# Usage: scripts/battle-smoke.sh [path to battle_sim]
set -u

root="$(cd "$(dirname "$0")/.." && pwd)"
sim="${1:-$root/build/default/bench/battle_sim}"
if [ ! -x "$sim" ]; then
    echo "battle-smoke: $sim not found; build first (make build)" >&2
    exit 1
fi

status=0
run() {
    "$sim" --assets "$root/assets" --time-limit 1500 "$@"
    code=$?
    if [ "$code" -ne 0 ]; then
        echo "battle-smoke: FAILED (exit $code): battle_sim $*" >&2
        status=1
    fi
}

for mission in 1 2 12 48 96 97 112 128 129 150 168; do
    run --mission "$mission"
done
run --boss 296
run --custom --trenches 4 --bunkers --wires --troops 56,57,59,644
run --mission 12 --battles 2
# The quick game against the simulated opponent, which plays beside the computer opponent.
run --quick-game --battles 20 --jobs 3

if [ "$status" -eq 0 ]; then
    echo "battle-smoke: every battle ended"
fi
exit "$status"
