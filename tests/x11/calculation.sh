#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One whole calculation with the real program on an X server, as a user does
# it by keyboard: Series, Begin, the given answers, then the result line is
# copied off the window and compared; End and Good-Bye must then end it with
# status 0.
# Usage: calculation.sh PROGRAM EXPECTED-LINE ANSWER...
set -euo pipefail
program=$1
expected=$(printf "%b" "$2") # may hold \xHH escapes, bytes whatever the locale
shift 2

# shellcheck source=session.sh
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
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups --pdeathsig KILL)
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

[ -z "$scratch" ] || at_exit "rm -rf '$scratch'"
start_program "${run[@]}" "$program"

main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
begin_calculation "$main" series
for value in "$@" 0; do
  answer_box "$value"
done

line=$(result_line "$main")
echo "result: $line"
[ "$line" = "$expected" ] || fail "expected '$expected'"

end_from_result "$main"
expect_clean_end "$program_pid"
