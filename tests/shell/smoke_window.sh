#!/usr/bin/env bash
# Smoke test of the real window under Xvfb: zorvane starts where options.cfg placed its window,
# shows its title screen (a picture that is not blank), takes a click on Play, and when asked
# to close (SIGTERM, which the window system turns into the window's close event) ends with 0
# having saved options.cfg with the window's new place.
#   smoke_window.sh ZORVANE WORKDIR        exit 77: xvfb-run or xdotool missing (skipped)
set -u
zorvane=$1
work=$2
if [ "${3:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  rm -rf "$work" && mkdir -p "$work"
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$zorvane" "$work" --inside
fi

fail() { echo "FAILED: $*"; [ -f "$work/user/Zorvane.log" ] && tail -20 "$work/user/Zorvane.log"; kill -9 "$pid" 2>/dev/null; exit 1; }

# The stored place of the window (the screen is 1024 x 768, without a window manager), and a
# player already known, so that the first screen is the title and not the name dialog.
mkdir -p "$work/user"
cp "$(dirname "$0")/../fixtures/shell/players.xml" "$work/user/players.dat" || fail "no test player"
printf '[Options]\r\nWindowModeX=123\r\nWindowModeY=77\r\nFullScreenMode=1\r\n' >"$work/user/options.cfg"
"$zorvane" --windowed --data-dir "$work/user" >"$work/out.txt" 2>&1 &
pid=$!

# The window appears, then the title screen (the log says when it is shown).
shoot() { command -v import >/dev/null && import -window "$wid" "$work/$1.png"; }
for _ in $(seq 1 600); do
  kill -0 "$pid" 2>/dev/null || fail "zorvane ended early: $(cat "$work/out.txt")"
  grep -q "Title screen shown." "$work/user/Zorvane.log" 2>/dev/null && break
  sleep 0.1
done
grep -q "Title screen shown." "$work/user/Zorvane.log" || fail "no title screen within 60 s"
wid=$(xdotool search --name '^Zorvane$' | head -1)
[ -n "$wid" ] || fail "no window named Zorvane"
sleep 0.5
place() { xdotool getwindowgeometry "$wid" | sed -n 's/^ *Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }
[ "$(place)" = "123 77" ] || fail "the window is at $(place), not at the stored 123 77"

# The screen is a picture, not one flat colour.
if command -v import >/dev/null && command -v identify >/dev/null; then
  shoot title || fail "cannot take a screenshot"
  spread=$(identify -format '%[fx:standard_deviation]' "$work/title.png")
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "the title screen is blank (spread $spread)"
fi

# Play: where the interface puts it, asked of a headless run of the same game.
printf 'show rect WTitle_BPlay\n' >"$work/where.txt"
read -r left top right bottom < <("$zorvane" --headless --script "$work/where.txt" --data-dir "$work/where" |
                                  sed -n 's/^rect WTitle_BPlay = //p')
[ -n "${bottom:-}" ] || fail "cannot find the Play button"
xdotool mousemove --window "$wid" $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "zorvane ended after the click on Play"
# The next screen (the instructions for a new player, or the game) covers much of the title:
# more than a fifth of the window changed, not just the lit button.
if shoot after-play && command -v compare >/dev/null; then
  changed=$(compare -metric AE -fuzz 8% "$work/title.png" "$work/after-play.png" null: 2>&1 | cut -d' ' -f1)
  awk -v c="$changed" 'BEGIN { exit !(c + 0 > 96000) }' || fail "the screen did not change after Play ($changed pixels)"
fi

# Moved, then closed: the process ends by itself with 0 and keeps the new place; the stored
# full screen stays the choice (--windowed was for this run).
xdotool windowmove "$wid" 150 90
sleep 0.5
kill -TERM "$pid"
for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "zorvane did not end within 20 s of being closed"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "zorvane ended with $code: $(cat "$work/out.txt")"
[ -f "$work/user/options.cfg" ] || fail "options.cfg was not saved"
grep -q 'WindowModeX=150' "$work/user/options.cfg" && grep -q 'WindowModeY=90' "$work/user/options.cfg" ||
  fail "the window's new place was not saved: $(tr -d '\r' <"$work/user/options.cfg" | grep WindowMode)"
grep -q 'FullScreenMode=1' "$work/user/options.cfg" || fail "--windowed changed the stored full screen choice"
echo "window smoke test passed"
