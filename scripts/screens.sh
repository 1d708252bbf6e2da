#!/usr/bin/env bash
# Renders the named scenes into build/screens/*.png for a person to look at. Each runs the game on
# the virtual display (Xvfb) so the real window path is drawn, with no sound device.
#   window.png  the autoplayed battle (--autoplay) in the window's box view, frame 300
#   battle-mission-1.png, battle-mission-160.png  those campaign battles autoplayed, at 20 s and
#               60 s of battle time, drawn off screen by the units' own renderers
#   units.png   every unit, prop and projectile template in three frames of each animation
#   widgets.png the UI toolkit's widgets on one board (off screen, 1280 x 720)
#   consent.png, ad.png, console.png  the consent form, the development ad window and the
#               developers' log console (off screen, 1280 x 720)
#   multiplayer.png, lobby.png  the multiplayer window and the lobby's search page (off screen)
#   main-menu.png, main-menu-early.png, missions-first.png, missions-gallipoli.png,
#   missions-somme.png, loading.png, deck.png, shop.png, collect-rewards.png, crate-open.png  the meta-game's windows, one game run
#               off screen
#   backgrounds.png every battle background at the field's left end and further in, four panels a
#               row in the content's order (BG_1 .. BG_7, BG_BOSS_1 .. 6, BG_GALLIP_1 .. 4,
#               BG_SOMME_1 .. 5), two a background (off screen)
#   effects.png every battle effect early and late in its life, two panels an effect (off screen)
#   hud.png pause.png result-victory.png result-defeat.png rank-up.png tutorial-intro.png
#               a new player's first battle played through the HUD (off screen, 1280 x 720)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=./build/default/mudfront
out=build/screens
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$data" --seed 1 --frames 300 --autoplay \
    --screenshot "$out/window.png" >"$out/window.log" 2>&1 || {
    echo "screens: window.png failed; see $out/window.log" >&2
    exit 1
}
# The picture must come from a real window, not the headless fallback.
grep -q "video driver" "$out/window.log" && ! grep -q "running headless" "$out/window.log" || {
    echo "screens: no window was opened; see $out/window.log" >&2
    exit 1
}
for shot in 1:20 160:60; do
    mission=${shot%%:*}
    rm -rf "$data/battle"
    "$bin" --headless --autoplay --seed 1 --mission "$mission" --screenshot-time "${shot##*:}" \
        --data-dir "$data/battle" --screenshot "$out/battle-mission-$mission.png" \
        >"$out/battle-mission-$mission.log" 2>&1 || {
        echo "screens: battle-mission-$mission.png failed; see $out/battle-mission-$mission.log" >&2
        exit 1
    }
done
bash scripts/units-sheet.sh >/dev/null
MUDFRONT_SCREENS="$PWD/$out" ./build/default/tests/mudfront_tests --gtest_filter='UiTest.WidgetBoardPictureForScreens' \
    >"$out/widgets.log" 2>&1 || {
    echo "screens: widgets.png failed; see $out/widgets.log" >&2
    exit 1
}
MUDFRONT_SCREENS="$PWD/$out" ./build/default/tests/mudfront_tests \
    --gtest_filter='ServiceWindowsTest.PicturesForScreens:MultiplayerWindowsTest.PicturesForScreens' \
    >"$out/services.log" 2>&1 || {
    echo "screens: the service or multiplayer windows failed; see $out/services.log" >&2
    exit 1
}
MUDFRONT_SCREENS="$PWD/$out" ./build/default/tests/mudfront_tests --gtest_filter='MetaWindowsTest.PicturesForScreens' \
    >"$out/meta-windows.log" 2>&1 || {
    echo "screens: the meta-game windows failed; see $out/meta-windows.log" >&2
    exit 1
}
MUDFRONT_SCREENS="$PWD/$out" ./build/default/tests/mudfront_tests --gtest_filter='FieldTest.BackgroundAndEffectPicturesForScreens' \
    >"$out/field.log" 2>&1 || {
    echo "screens: backgrounds.png / effects.png failed; see $out/field.log" >&2
    exit 1
}
# The battle HUD and its windows, from one first battle played through the pointer (off screen).
MUDFRONT_SCREENS="$PWD/$out" ./build/default/tests/mudfront_tests --gtest_filter='HudJourneyTest.FirstBattleThroughThePointer' \
    >"$out/hud.log" 2>&1 || {
    echo "screens: the HUD pictures failed; see $out/hud.log" >&2
    exit 1
}
for f in hud pause result-victory result-defeat rank-up tutorial-intro; do
    [ -s "$out/$f.png" ] || { echo "screens: $f.png was not written; see $out/hud.log" >&2; exit 1; }
done
# One run draws every window around the battles (custom battle, daily rewards, troops, boosters,
# truck, settings, profile, feedback, rate, share, follow, other games...) as <window>.png.
MUDFRONT_SCREENS="$PWD/$out" ./build/default/tests/mudfront_tests --gtest_filter='WindowScreensTest.WindowPicturesForScreens' \
    >"$out/windows.log" 2>&1 || {
    echo "screens: the window pictures failed; see $out/windows.log" >&2
    exit 1
}
echo "screens: $(ls "$out"/*.png | tr '\n' ' ')"
