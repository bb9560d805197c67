#!/usr/bin/env bash
# One whole calculation with the real program on an X server, as a user does
# it: Series, Begin, the given answers, then the result line is copied off the
# window and compared; End and Good-Bye must then end it with status 0.
# Usage: calculation.sh PROGRAM EXPECTED-LINE ANSWER...
set -euo pipefail
program=$1
expected=$(printf "%b" "$2") # may hold \uXXXX escapes
shift 2

source "$(dirname "$0")/session.sh"

run=()
home_note=${HOME-unset}
scratch=
if [ "${READ_ONLY_HOME:-}" = 1 ]; then
  scratch=$(mktemp -d)
  HOME=$scratch
  home_note="$HOME (read-only)"
  # Root writes anywhere; the program then runs as nobody so the mode holds,
  # from copies nobody can reach wherever the build tree lies.
  if [ "$(id -u)" -eq 0 ]; then
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    cp "$program" "$scratch/"
    program=$scratch/$(basename "$program")
    if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
      cp "${BASH_REMATCH[1]}" "$scratch/lsan.supp"
      LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$scratch/lsan.supp}
    fi
  fi
  chmod 555 "$HOME"
fi
echo "LANG=${LANG-unset} LC_ALL=${LC_ALL-unset} HOME=$home_note"

"${run[@]}" "$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true; [ -z "$scratch" ] || rm -rf "$scratch"' EXIT

main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
menu=$(( $(xwininfo -id "$main" | awk '/Height:/{print $NF}') - 276 ))
click() { xdotool mousemove --window "$1" "$2" $(( $3 + menu )) click 1; }

click "$main" 190 $((48 + 16 + 8))   # Series
click "$main" 100 $((120 + 16))      # Begin
for value in "$@" 0; do
  box=$(find_window '^Total Resistance$') || fail "no input box for '$value'"
  xdotool windowfocus --sync "$box"
  xdotool type --delay 10 "$value"
  xdotool key Return
  while xwininfo -id "$box" 2>/dev/null | grep -q IsViewable; do sleep 0.05; done
done

click "$main" 220 $((248 + 12))      # into the result line
xdotool key ctrl+a ctrl+c
sleep 0.2
line=$(xclip -o -selection clipboard)
echo "result: $line"
[ "$line" = "$expected" ] || fail "expected '$expected'"

click "$main" 350 $((120 + 16))      # End
thanks=$(find_window '^Thanks!$') || fail "no farewell window"
xdotool mousemove --window "$thanks" 224 200 click 1
expect_clean_end $pid
