#!/usr/bin/env bash
# Plays a journey through the game's real window under Xvfb (1280 x 720), driven by real X input
# (xdotool) from a file of steps (default scripts/journey/today.steps; the step language is in
# scripts/journey/steps.py). The game starts with a fresh data folder and a fixed seed; the
# screenshots and index.html go to build/journey/. Fails when a step fails or times out, the game
# crashes or ends with an error code, or its log holds an error line.
# MUDFRONT_BIN picks another build of the game.
#   scripts/play-journey.sh [STEPS]
set -euo pipefail
cd "$(dirname "$0")/.."
steps=${1:-scripts/journey/today.steps}
bin=${MUDFRONT_BIN:-./build/default/mudfront}
out=build/journey
[ -x "$bin" ] || { echo "play-journey: build the game first ($bin is missing)" >&2; exit 1; }
# Debian's own Python, which holds python3-xlib (another python3 may come first on the PATH).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
for tool in xvfb-run xdotool "$python"; do
    command -v "$tool" >/dev/null || { echo "play-journey: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"

export SDL_AUDIODRIVER=dummy
set +e
xvfb-run -a -s "-screen 0 1280x720x24" "$python" scripts/journey/steps.py --game "$bin" --data "$work/data" \
    --work "$work" --seed 1 --out "$out" "$steps"
result=$?
set -e
cp "$work/data/mudfront.log" "$out/mudfront.log" 2>/dev/null || true
if [ "$result" -ne 0 ]; then
    echo "play-journey: the journey failed; see $out/index.html and $out/game-*.log" >&2
    exit 1
fi
# Every run's log is kept beside the previous one (mudfront.log.1): both must be free of errors.
if cat "$work/data"/mudfront.log* 2>/dev/null | grep -q "error: "; then
    echo "play-journey: the game logged errors:" >&2
    cat "$work/data"/mudfront.log* | grep "error: " >&2
    exit 1
fi
echo "play-journey: passed; pictures in $out/index.html"
