#!/usr/bin/env bash
# One session at the calculator, photographed; run by screenshots.sh on Xvfb.
set -euo pipefail
program=$1
out=$2

find_window() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | tail -n1; }
settle() { sleep 0.4; }
shoot() { import -window root -crop 500x380+70+55 +repage "$out/$1.png"; }

# A window manager draws the title bars a desktop would.
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
"$program" &
pid=$!
trap 'kill $pid $wm 2>/dev/null || true' EXIT

main=$(find_window '^Finding Total Resistance in a Circuit$')
menu=$(( $(xwininfo -id "$main" | awk '/Height:/{print $NF}') - 276 ))
click() { xdotool mousemove --window "$1" "$2" $(( $3 + ${4:-0} )) click 1; }
settle
shoot main-window

click "$main" 200 $((48 + 32 + 12)) "$menu"   # Parallel
click "$main" 100 $((120 + 16)) "$menu"       # Begin
# Types into the open input box; with a picture name, photographs it first.
answer() {
  local box
  box=$(find_window '^Total Resistance$')
  xdotool windowfocus --sync "$box"
  xdotool type --delay 30 -- "$1"
  [ -z "${2:-}" ] || { settle; shoot "$2"; }
  xdotool key Return
  while xwininfo -id "$box" 2>/dev/null | grep -q IsViewable; do sleep 0.05; done
}
answer 100 input-box
answer 100
answer 0
settle
shoot result

click "$main" 350 $((120 + 16)) "$menu"       # End
thanks=$(find_window '^Thanks!$')
settle
shoot farewell
click "$thanks" 224 200                        # Good-Bye
wait $pid
kill $wm 2>/dev/null || true
trap - EXIT
echo "pictures written to $out/"
