#!/usr/bin/env bash
# Makes the pictures of docs/screenshots/ with the game itself: the headless runs of
# tests/fixtures/shell/ that play the shipped levels save their screens, and the ones the
# docs show are copied here. Uses the game built by scripts/play.sh, or the one named.
#   scripts/screenshots.sh [path/to/zorvane]
set -euo pipefail
cd "$(dirname "$0")/.."
zorvane=${1:-build/release/shell/zorvane}
if [[ ! -x $zorvane ]]; then
  echo "screenshots: no game at $zorvane (build it with scripts/play.sh --version, or name it)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each run finds the test player (or its own, NAME.players.xml) and its own options, as in CTest.
for run in play_classic_win play_classic_loss play_stacker effects_strip effects_burning screens_classic_menu \
           play_new_player play_hints play_game_complete classic_bonus_level play_stacker_bonus play_stacker_creature \
           shop_buy; do
  mkdir -p "$work/$run"
  [[ -f tests/fixtures/shell/$run.options.cfg ]] && cp "tests/fixtures/shell/$run.options.cfg" "$work/$run/options.cfg"
  own=tests/fixtures/shell/$run.players.xml
  cp "$([[ -f $own ]] && echo "$own" || echo tests/fixtures/shell/players.xml)" "$work/$run/players.dat"
  "$zorvane" --headless --script "tests/fixtures/shell/$run.txt" --shots "$work/shots" \
    --data-dir "$work/$run" >"$work/$run.out" || { cat "$work/$run.out" >&2; exit 1; }
done
mkdir -p docs/screenshots
for shot in title classic-mid classic-won episode-map classic-lost game-menu stacker-mid stacker-between-levels \
            classic-level-start classic-tray-full-warning play-tray-no-room hint-gem game-complete bonus-level \
            bonus-won stacker-after-bonus map-amulets stacker-falling stacker-falling-ten stacker-owl-falling \
            stacker-owl-landed stacker-bonus-riders; do
  cp "$work/shots/$shot.png" "docs/screenshots/$shot.png"
done

# The languages and the options: two runs in one user folder each (a restart between them),
# with the player the first run brings as in CTest;
# the extra title buttons need their files in the user folder.
players=tests/fixtures/shell/players.xml
for pair in language options; do
  own=tests/fixtures/shell/restart/${pair}_first_run.players.xml
  mkdir -p "$work/$pair" && cp "$([[ -f $own ]] && echo "$own" || echo "$players")" "$work/$pair/players.dat"
  for run in first second; do
    "$zorvane" --headless --script "tests/fixtures/shell/restart/${pair}_${run}_run.txt" --shots "$work/shots" \
      --data-dir "$work/$pair" >"$work/$pair.out" || { cat "$work/$pair.out" >&2; exit 1; }
  done
done
mkdir -p "$work/logo" && cp "$players" "$work/logo/players.dat"
for own in AddLogo.xml settings.ini; do cp "tests/fixtures/shell/title_extra_buttons.$own" "$work/logo/$own"; done
"$zorvane" --headless --script tests/fixtures/shell/title_extra_buttons.txt --shots "$work/shots" \
  --data-dir "$work/logo" >"$work/logo.out" || { cat "$work/logo.out" >&2; exit 1; }
mkdir -p docs/screenshots/languages
for shot in title-enu options-enu title-rus options-rus title-ger options-ger options-changed title-extra-buttons; do
  cp "$work/shots/$shot.png" "docs/screenshots/languages/$shot.png"
done
mkdir -p docs/screenshots/effects
(cd "$work/shots" && montage fx-title.png fx-hover-classic.png fx-hover-stacker.png fx-hover-instructions.png \
   fx-hover-quit.png fx-title-left.png -tile 3x2 -geometry 400x300+2+2 -depth 8 "$OLDPWD/docs/screenshots/effects/title-hover-strip.png" &&
 montage fx-fire.png fx-water.png fx-air.png fx-gems.png fx-put-downs.png fx-won.png \
   -tile 3x2 -geometry 400x300+2+2 -depth 8 "$OLDPWD/docs/screenshots/effects/play-effects-strip.png" &&
 convert fx-burning-tray.png -depth 8 "$OLDPWD/docs/screenshots/effects/burning-pieces.png" &&
 convert fx-burning-tray.png -crop 400x90+400+0 +repage -scale 200% -depth 8 \
   "$OLDPWD/docs/screenshots/effects/burning-pieces-tray.png")
echo "screenshots: docs/screenshots/ made by $zorvane"
