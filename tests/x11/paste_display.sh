#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A paste asks the display the program's windows are on, whatever DISPLAY
# names: started with -display naming this test's display and DISPLAY naming
# one that never answers, and then one where no one holds anything, the
# program pastes from a holder here, and gives up on one here that never
# answers within a second and a half of its own time. One connection of its
# own to the display serves every paste: the program holds the same
# connections while a paste waits as between pastes.
# Usage: paste_display.sh PROGRAM SELECTIONHOLDER WMPING
set -euo pipefail
program=$1
selection_holder=$2
wm_ping=$3

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=clipboard_holders.sh
source "$(dirname "$0")/clipboard_holders.sh"

printf 2 >"$holder_dir/2"
printf 4 >"$holder_dir/4"
silent_display=
empty_display=
other_display silent_display silent
other_display empty_display

# Pastes into the introduction of a program started with DISPLAY naming
# ELSEWHERE: the healthy holder's 2, then nothing from a holder that never
# answers, twice; the introduction must hold "123" after, "1" typed first.
pastes_here() { # ELSEWHERE
  local main idle waiting again held
  start_program env DISPLAY="$1" "$program" -display "$DISPLAY"
  main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
  click_control "$main" CircuitText1
  keys_to "$main" ctrl+a 1
  caught_up "$main"

  hold serve "$holder_dir/2" clipboard
  keys_to "$main" ctrl+v
  answers_within "$main" 1500 "a paste, DISPLAY naming $1"
  let_go
  idle=$(x_connections "$program_pid")

  hold silent "$holder_dir/4" clipboard
  keys_to "$main" ctrl+v
  wait_until_asked TARGETS
  waiting=$(x_connections "$program_pid")
  answers_within "$main" 1500 "a paste from a holder that never answers, DISPLAY naming $1"
  let_go
  hold silent "$holder_dir/4" clipboard
  keys_to "$main" ctrl+v
  wait_until_asked TARGETS
  again=$(x_connections "$program_pid")
  answers_within "$main" 1500 "another such paste"
  let_go
  keys_to "$main" ctrl+End 3

  echo "connections to the display between pastes: $(echo "$idle" | wc -l)," \
    "while pastes wait: $(echo "$waiting" | wc -l) and $(echo "$again" | wc -l)"
  [ "$(echo "$idle" | wc -l)" -eq 2 ] || fail "expected Qt's connection and one of the paste's own"
  [ "$waiting" = "$idle" ] && [ "$again" = "$idle" ] ||
    fail "the pastes opened connections of their own"
  held=$(copy_focused_line "$main")
  echo "introduction holds: $held"
  [ "$held" = 123 ] || fail "expected the introduction to hold 123"
  click_control "$main" CircuitCommand2
  good_bye
  expect_clean_end "$program_pid"
}

pastes_here "$silent_display"
pastes_here "$empty_display"
