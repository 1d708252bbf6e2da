#!/usr/bin/env bash
# Writes build/screens/units.png: every unit, prop and projectile template of assets/names.md, its
# enemy look and three frames of each animation, posed by the game's skeletal runtime and drawn by
# librsvg. Run after a build (`make build`).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/default}
mkdir -p build/screens
mapfile -t templates < <(sed -n '/^## Templates/,/^## /s/^- \(\(Armature\|Sprite\|Projectile\)_.*\)$/\1/p' assets/names.md)
"$build/tools/art/mudfront_art_sheet" --assets assets --generated "$build/assets-generated" \
    --out build/screens/units.svg "${templates[@]}"
rsvg-convert --format png --output build/screens/units.png build/screens/units.svg
echo "wrote build/screens/units.png (${#templates[@]} templates)"
