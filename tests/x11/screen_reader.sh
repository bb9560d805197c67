#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program as a screen reader hears it: on a session bus and an
# accessibility bus of the test's own, under a window manager, a listener
# keeps the account a screen reader keeps (windows that come to the front,
# the object with the focus, its new names and descriptions) while it types a
# whole calculation, step by step, each step once the one before has been
# heard. What it hears must be exactly what the steps file says: each
# question as it is asked, the refusal, the result with the button that takes
# the focus, the farewell, and nothing of the main window while a box is up.
# With "stalled_bus", the session bus answers nothing for the first three
# seconds of the program's start, as on a busy login: the program must join
# it once it answers, and be heard all the same.
# Usage: screen_reader.sh PROGRAM STEPS [stalled_bus]
set -euo pipefail
program=$1
steps=$2
stalled=${3:-}

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_session_bus
start_accessibility_bus
start_window_manager

# shellcheck disable=SC2034 # run by listen_while_the_program_runs
[ "$stalled" != stalled_bus ] || before_the_program=stall_the_session_bus
listen_while_the_program_runs "$program" "$steps"
