# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the tests of pastes share: holders of the clipboard or the selection
# that answer as they are told (tests/x11tools/selectionholder), and how
# long the program stays frozen, as a window manager's ping finds it
# (tests/x11tools/wmping). Sourced after session.sh, with selection_holder
# and wm_ping naming the two tools.

holder_dir=$(mktemp -d)
at_exit "rm -rf '$holder_dir'"

# Starts a holder of the selections named that answers as MODE says, with
# the text of FILE, and returns once the server has made it their owner;
# its pid in holder_pid, its account of each request in holder_log.
hold() { # [HOLDER-OPTION...] MODE FILE SELECTION...
  holder_log=$(mktemp -p "$holder_dir")
  # shellcheck disable=SC2154 # named by the script that sources this
  setpriv --pdeathsig KILL "$selection_holder" "$@" >"$holder_log" 2>&1 &
  holder_pid=$!
  at_exit "kill $holder_pid 2>/dev/null"
  wait_for_line "$holder_log" '^holding$' "$holder_pid" ||
    { cat "$holder_log"; fail "the holder did not take what it was given: $*"; }
}

# Ends the holder: what it held is no one's once the server sees it go.
let_go() {
  kill "$holder_pid" 2>/dev/null || true
  wait "$holder_pid" 2>/dev/null || true
}

# Waits until the holder has been asked for TARGET.
wait_until_asked() { # TARGET
  wait_for_line "$holder_log" "^asked $1\$" "$holder_pid" ||
    { cat "$holder_log"; fail "the holder was never asked for $1"; }
}

# A ping to the program's window WINDOW, answered once the program has dealt
# with every event before it; fails where it takes MS or more. WHAT says
# what came before.
answers_within() { # WINDOW MS WHAT
  local said ms
  # shellcheck disable=SC2154 # named by the script that sources this
  said=$("$wm_ping" "$1" 20) || fail "$3: the program did not answer a ping within 20 s"
  ms=${said//[!0-9]/}
  echo "$3: $said"
  [ "$ms" -lt "$2" ] || fail "$3: the program was frozen for $ms ms"
}

# Returns once the program has dealt with everything sent to it so far.
caught_up() { answers_within "$1" 30000 "caught up"; }

# Presses KEYS in the menu that has just come up over WINDOW, and returns
# once the program has dealt with them: a key that comes as the menu closes
# goes to the menu still, and is lost.
choose_from_menu() { # WINDOW KEYS...
  local window=$1
  shift
  xdotool key --delay 0 "$@"
  caught_up "$window"
}

# The program's connections to the X server of DISPLAY, one line each: the
# sockets it holds whose other end that server holds.
x_connections() { # PID
  local number=${DISPLAY#:}
  number=${number%%.*}
  ss -x -p | awk -v mine="pid=$1," -v server="/tmp/[.]X11-unix/X$number\$" '
    $5 ~ server { served[$6] = 1 }
    index($0, mine) { peer[$6] = $8 }
    END { for (socket in peer) if (peer[socket] in served) print socket }' | sort
}

# A display of the test's own beside the one it runs on, its name in the
# variable VARIABLE; "silent" makes it one that takes connections and never
# answers them (a stopped Xvfb).
other_display() { # VARIABLE [silent]
  local out pid
  out=$(mktemp -p "$holder_dir")
  setpriv --pdeathsig KILL Xvfb -displayfd 3 -nolisten tcp 3>"$out" 2>/dev/null &
  pid=$!
  at_exit "kill -CONT $pid 2>/dev/null; kill $pid 2>/dev/null"
  wait_for_line "$out" '^[0-9]' "$pid" || fail "a display of the test's own did not start"
  [ "${2:-}" != silent ] || kill -STOP "$pid"
  printf -v "$1" ':%s' "$(head -n 1 "$out")"
}
