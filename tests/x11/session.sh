# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the tests of the real program and the screenshot script share: finding
# windows, keys and clicks as a person gives them, and the program's end.
# Sourced, not run. Output is always captured before it is searched: a
# `producer | grep -q` pipe under pipefail fails whenever grep stops reading
# early and the producer dies of SIGPIPE.

# The layout table the build writes (layout.txt in the build tree): the
# tests name it in TOTALRES_LAYOUT; the default build's serves otherwise.
session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
layout_file=${TOTALRES_LAYOUT:-$session_dir/../../build/layout.txt}

fail() { echo "FAIL: $*" >&2; exit 1; }

# How many times a wait looks, 0.05 s apart, before it gives up: 30 s, far
# more than a busy machine takes, so that only a fault ends a wait.
patience=600

# Commands run when the script ends, however it ends short of SIGKILL; what
# the helpers below start dies with the script even then.
exit_commands=()
# shellcheck disable=SC2317 # run by the trap
run_exit_commands() {
  local exit_command
  for exit_command in "${exit_commands[@]}"; do eval "$exit_command" || true; done
}
at_exit() {
  exit_commands+=("$1")
  trap run_exit_commands EXIT
}

# Starts the program in the background, its pid in program_pid; it is killed
# when the script ends.
start_program() {
  setpriv --pdeathsig KILL "$@" &
  program_pid=$!
  at_exit "kill $program_pid 2>/dev/null"
}

# Starts openbox and waits until it has taken charge of the screen; its pid
# in window_manager_pid.
start_window_manager() {
  local check
  setpriv --pdeathsig KILL openbox >/dev/null 2>&1 &
  # shellcheck disable=SC2034 # for the tests that stop the window manager
  window_manager_pid=$!
  at_exit "kill -CONT $! 2>/dev/null; kill $! 2>/dev/null"
  for _ in $(seq "$patience"); do
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)
    [[ $check == *"window id"* ]] && return 0
    sleep 0.05
  done
  fail "openbox did not take charge of the screen"
}

# A session bus of the test's own, its address exported for what comes
# after, as a desktop session has one; its pid in session_bus_pid. It listens
# where dbus-daemon's session configuration says.
start_session_bus() {
  start_session_bus_at ""
}
# The same, listening at ADDRESS where that is not empty.
start_session_bus_at() { # ADDRESS
  local address_file listen=()
  [ -z "$1" ] || listen=("--address=$1")
  address_file=$(mktemp)
  setpriv --pdeathsig KILL dbus-daemon --session "${listen[@]}" --nofork --nopidfile \
    --print-address=3 3>"$address_file" >/dev/null 2>&1 &
  # shellcheck disable=SC2034 # for the tests that stop the bus
  session_bus_pid=$!
  at_exit "kill -CONT $! 2>/dev/null; kill $! 2>/dev/null; rm -f '$address_file'"
  for _ in $(seq "$patience"); do
    [ -s "$address_file" ] && break
    sleep 0.05
  done
  [ -s "$address_file" ] || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
  export DBUS_SESSION_BUS_ADDRESS
}

# The accessibility bus, through which programs speak to screen readers, once
# the session bus knows where to find it.
start_accessibility_bus() {
  local owned
  setpriv --pdeathsig KILL /usr/libexec/at-spi-bus-launcher --launch-immediately \
    >/dev/null 2>&1 &
  at_exit "kill $! 2>/dev/null"
  for _ in $(seq "$patience"); do
    owned=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null || true)
    [[ $owned == *"boolean true"* ]] && return 0
    sleep 0.05
  done
  fail "the accessibility bus did not start"
}

# Waits until a file holds a line that matches a pattern, while the process
# that writes it runs; fails where it never does.
wait_for_line() {
  local file=$1 pattern=$2 writer=$3
  for _ in $(seq "$patience"); do
    grep -q -- "$pattern" "$file" && return 0
    kill -0 "$writer" 2>/dev/null || break
    sleep 0.05
  done
  grep -q -- "$pattern" "$file"
}

# Has the session bus answer nothing for the first three seconds of the
# program's start, as on a busy login; the stall's length is the one thing
# timed. For before_the_program.
stall_the_session_bus() {
  kill -STOP "$session_bus_pid"
  (
    sleep 3
    kill -CONT "$session_bus_pid"
  ) &
}

# Starts the listener with the given arguments, then the program once the
# listener hears (running the command in before_the_program first, where it
# is set); fails where the listener's account differs from what it
# expected, and otherwise waits for the program's clean end.
# Usage: listen_while_the_program_runs PROGRAM [--orca LOG] STEPS
listen_while_the_program_runs() {
  local program=$1 log listener status=0
  shift
  log=$(mktemp)
  at_exit "rm -f '$log'"
  setpriv --pdeathsig KILL /usr/bin/python3 "$session_dir/listener.py" "$@" >"$log" 2>&1 &
  listener=$!
  at_exit "kill $listener 2>/dev/null"
  wait_for_line "$log" '^listening$' "$listener" || { cat "$log"; fail "the listener did not start"; }
  [ -z "${before_the_program:-}" ] || eval "$before_the_program"
  start_program "$program"
  wait "$listener" || status=$?
  cat "$log"
  [ "$status" -eq 0 ] || fail "what was heard differs from ${*: -1}"
  expect_clean_end "$program_pid"
}

# The id of the visible window whose title matches, once it is there.
find_window() {
  local ids _
  for _ in $(seq "$patience"); do
    ids=$(shown_named "$1") && { printf '%s\n' "${ids##*$'\n'}"; return 0; }
    sleep 0.05
  done
  return 1
}

# The ids of the shown windows whose names match PATTERN; status 1 where
# there are none. A window that goes while xdotool looks at it ends xdotool
# with an X error, which says nothing of the windows sought: it looks again.
search_errors=$(mktemp)
at_exit "rm -f '$search_errors'"
shown_named() { # PATTERN
  local ids status _
  for _ in $(seq "$patience"); do
    status=0
    ids=$(xdotool search --onlyvisible --name "$1" 2>"$search_errors") || status=$?
    [ "$status" = 0 ] && { printf '%s\n' "$ids"; return 0; }
    [ -s "$search_errors" ] || return 1
    echo "xdotool search looks again after: $(head -n 1 "$search_errors")" >&2
    sleep 0.05
  done
  return 1
}

# Whether a command's output holds a line matching an extended pattern.
output_matches() {
  local pattern=$1 output
  shift
  output=$("$@" 2>/dev/null) || return 1
  grep -Eq -- "$pattern" <<<"$output"
}

# The place and size of a top-level window on the screen: x y width height.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                           /^  Width:/{w=$NF} /^  Height:/{h=$NF} END{print x, y, w, h}'
}

viewable() { output_matches 'Map State: IsViewable' xwininfo -id "$1"; }

# The frame the window manager put about a window, once it has: left right
# top bottom, from _NET_FRAME_EXTENTS.
frame_extents() {
  local extents _
  for _ in $(seq "$patience"); do
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null || true)
    if [[ $extents =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]]; then
      echo "${BASH_REMATCH[*]:1}"
      return 0
    fi
    sleep 0.05
  done
  fail "no frame about window $1"
}

# Waits until a window is within 2 pixels of WIDTH x HEIGHT each way, as it
# is laid out again; fails with the size it kept.
wait_for_size() { # WINDOW WIDTH HEIGHT
  local width height _
  for _ in $(seq "$patience"); do
    read -r _ _ width height < <(geometry "$1")
    [ $((width - $2)) -ge -2 ] && [ $((width - $2)) -le 2 ] &&
      [ $((height - $3)) -ge -2 ] && [ $((height - $3)) -le 2 ] && return 0
    sleep 0.05
  done
  fail "window $1 is $width x $height, not within 2 px of $2 x $3"
}

# Waits until a window's size is no longer WIDTH x HEIGHT.
wait_for_new_size() { # WINDOW WIDTH HEIGHT
  local width height _
  for _ in $(seq "$patience"); do
    read -r _ _ width height < <(geometry "$1")
    [ "$width x $height" != "$2 x $3" ] && return 0
    sleep 0.05
  done
  fail "window $1 is still $2 x $3"
}

# The desktop's font, in points, as qt6ct gives it to the program as its
# platform theme, from a settings folder of the test's own. qt6ct watches
# the folder rather than the file: the file is moved into place whole, which
# it hears of, and reads it again a moment later.
desktop_font() { # POINTS
  if [ -z "${qt6ct_home:-}" ]; then
    qt6ct_home=$(mktemp -d)
    at_exit "rm -rf '$qt6ct_home'"
    mkdir "$qt6ct_home/qt6ct"
    export XDG_CONFIG_HOME=$qt6ct_home QT_QPA_PLATFORMTHEME=qt6ct
  fi
  printf '%s\n' '[Appearance]' 'style=Fusion' '[Fonts]' \
    "general=\"Sans Serif,$1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"" >"$qt6ct_home/qt6ct/next.conf"
  mv "$qt6ct_home/qt6ct/next.conf" "$qt6ct_home/qt6ct/qt6ct.conf"
}

wait_until_gone() {
  local _
  for _ in $(seq "$patience"); do viewable "$1" || return 0; sleep 0.05; done
  fail "window $1 is still shown"
}

# The place of a window or control in twips, from the table the program is
# built from: twips CircuitText1 prints "600 2400 5535 1215".
twips() {
  local name values
  [ -f "$layout_file" ] || fail "no layout table at $layout_file"
  while read -r name values; do
    [ "$name" = "$1" ] && { echo "$values"; return 0; }
  done <"$layout_file"
  fail "no place for $1"
}

# Twips to logical pixels, at the factor the program uses.
px() {
  local factor
  factor=$(twips TwipsPerPixel)
  echo $(($1 / factor))
}

# Height of the main window's menu bar: what its outer height has above the
# inner area's.
menu_height() {
  local height
  height=$(xwininfo -id "$1" | awk '/^  Height:/{print $NF}')
  read -r _ _ _ inner < <(twips Circuit)
  echo $((height - $(px "$inner")))
}

# Clicks the middle of a control of the main window (Circuit...) or of the
# farewell window (Thanks...) with the given button (1 unless named).
click_control() {
  local window=$1 name=$2 button=${3:-1} left top width height x y
  read -r left top width height < <(twips "$name")
  x=$(px $((left + width / 2)))
  y=$(px $((top + height / 2)))
  case $name in
  CircuitOption*)
    read -r left top _ _ < <(twips CircuitFrame1)
    x=$((x + $(px "$left")))
    y=$((y + $(px "$top")))
    ;;
  esac
  [[ $name == Circuit* ]] && y=$((y + $(menu_height "$window")))
  xdotool mousemove --window "$window" "$x" "$y" click "$button"
}

# Gives a window the keyboard, then presses the keys.
keys_to() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window"
  xdotool key --delay 20 "$@"
}

# Clicks the field of the input box BOX with the given button (1 unless
# named): it lies under the two-line prompt, a little below the middle.
click_box_field() {
  local box=$1 button=${2:-1} width height
  read -r width height < <(xdotool getwindowgeometry "$box" |
    awk '/Geometry/{split($2, s, "x"); print s[1], s[2]}')
  xdotool mousemove --window "$box" $((width / 2)) $((height * 55 / 100)) click "$button"
}

# Types an answer into the open input box and confirms it. The box stays
# open for the next question, which takes whatever is typed next.
answer_box() {
  local box
  box=$(find_window '^Total Resistance$') || fail "no input box for '$1'"
  xdotool windowfocus --sync "$box"
  xdotool type --delay 10 -- "$1"
  xdotool key Return
}

# The id of a message box that bears the questions' caption, once one is up
# beside the input box BOX.
message_beside() {
  local box=$1 found _
  for _ in $(seq "$patience"); do
    found=$(shown_named '^Total Resistance$' | grep -vx "$box" || true)
    [ -n "$found" ] && { printf '%s\n' "${found##*$'\n'}"; return 0; }
    sleep 0.05
  done
  return 1
}

# Waits until the entry is over: no input box is shown any more.
wait_for_entry_end() {
  local _
  for _ in $(seq "$patience"); do
    shown_named '^Total Resistance$' >/dev/null || return 0
    sleep 0.05
  done
  fail "an input box is still shown"
}

# Starts a calculation from the window's first state by keyboard: the focus
# rests on Series, Down moves it to Parallel; Space selects; Tab reaches Begin.
begin_calculation() {
  local window=$1 kind=$2
  if [ "$kind" = parallel ]; then
    keys_to "$window" Down space Tab space
  else
    keys_to "$window" space Tab space
  fi
}

# The result line, copied off the window as a person would: with a result
# shown, Another? has the focus and Shift+Tab goes back to the line.
result_line() {
  wait_for_entry_end
  keys_to "$1" shift+Tab
  copy_focused_line "$1"
}

# Gives SELECTION to an xclip of the test's own that serves TEXT, and returns
# once the server has it: xclip takes it from a process it leaves behind,
# which may come to run only after xclip has returned. A holder that does
# not answer (a stopped one) is asked again, not waited on. The process left
# behind keeps none of the caller's output open: the output of a command
# substitution would not end while it runs.
xclip_holds() { # SELECTION TEXT
  printf '%s' "$2" | xclip -selection "$1" -i >/dev/null
  wait_until_served "$1" "$2"
}

# Leaves SELECTION with no holder, as after a login: an xclip of the test's
# own takes it, answers one request for its text and leaves, which gives
# the selection up.
nobody_holds() { # SELECTION
  local holder _
  printf '%s' "$not_copied_yet" |
    setpriv --pdeathsig KILL xclip -quiet -loops 1 -selection "$1" -i >/dev/null 2>&1 &
  holder=$!
  for _ in $(seq "$patience"); do
    kill -0 "$holder" 2>/dev/null || break
    timeout 1 xclip -o -selection "$1" >/dev/null 2>&1 || true
    sleep 0.05
  done
  kill -0 "$holder" 2>/dev/null && fail "xclip did not give the $1 selection up"
  wait "$holder" || true
  for _ in $(seq "$patience"); do
    timeout 1 xclip -o -selection "$1" -t TARGETS >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "the $1 selection is still held"
}

# Gives SELECTION to an xclip of the test's own that offers the contents of
# FILE as TYPE alone, and returns once the server has it.
xclip_offers() { # SELECTION TYPE FILE
  local _
  nobody_holds "$1"
  xclip -selection "$1" -t "$2" -i "$3" >/dev/null
  for _ in $(seq "$patience"); do
    timeout 1 xclip -o -selection "$1" -t TARGETS >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "xclip did not take the $1 selection"
}

# Whether SELECTION comes to serve TEXT; what it served last in served. A
# holder that does not answer takes a second a look, so the looks end by
# the clock, after the patience's thirty seconds.
comes_to_serve() { # SELECTION TEXT
  local until=$((SECONDS + patience / 20))
  while [ "$SECONDS" -le "$until" ]; do
    served=$(timeout 1 xclip -o -selection "$1" 2>/dev/null || true)
    [ "$served" = "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits until SELECTION serves TEXT, its holder having taken it.
wait_until_served() { # SELECTION TEXT
  comes_to_serve "$1" "$2" || fail "xclip did not take the $1 selection"
}

# What SELECTION holds, once it holds something that is not the stand-in a
# copy replaces.
not_copied_yet="(nothing copied yet)"
copied_text() { # SELECTION
  local text _
  for _ in $(seq "$patience"); do
    text=$(timeout 1 xclip -o -selection "$1" 2>/dev/null || true)
    [ -z "$text" ] || [ "$text" = "$not_copied_yet" ] || { printf '%s\n' "$text"; return 0; }
    sleep 0.05
  done
  fail "nothing was copied"
}

# The clipboard is first given to a stand-in of our own, so the copy is there
# once the clipboard holds something else.
copy_focused_line() {
  xclip_holds clipboard "$not_copied_yet"
  keys_to "$1" ctrl+a ctrl+c
  copied_text clipboard
}

# Good-Bye on the farewell window, which End has just brought up: its only
# control has the keyboard.
good_bye() {
  local thanks
  thanks=$(find_window '^Thanks!$') || fail "no farewell window"
  keys_to "$thanks" space
}

# End, then Good-Bye, by keyboard from the window's first state: Tab passes
# Begin and reaches End.
end_from_start() {
  keys_to "$1" Tab Tab Return
  good_bye
}

# End, then Good-Bye, by keyboard after result_line: from the line Shift+Tab
# goes back to End.
end_from_result() {
  keys_to "$1" shift+Tab Return
  good_bye
}

# Waits up to ten seconds for a child to leave, its status then in
# end_status; fails with WHY where it is still running. (Not in a command
# substitution: only the child's own shell can wait for it.)
wait_for_end() {
  local pid=$1 why=$2
  for _ in $(seq "$patience"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "$why"
  end_status=0
  wait "$pid" || end_status=$?
}

# The program must leave with status 0.
expect_clean_end() {
  wait_for_end "$1" "the program is still running after Good-Bye"
  [ "$end_status" -eq 0 ] || fail "the program ended with status $end_status"
  echo "ended cleanly"
}

# Whether Qt's Wayland platform plugin is installed (package qt6-wayland).
wayland_plugin_installed() {
  compgen -G "$(qtpaths6 --query QT_INSTALL_PLUGINS)/platforms/libqwayland-*.so" >/dev/null
}

# A copy of PROGRAM that sees Qt's plugins as a system without qt6-wayland
# has them, its path in without_wayland: a qt.conf beside the copy names a
# plugin folder that holds every other plugin. (QT_QPA_PLATFORM_PLUGIN_PATH
# cannot hide one: Qt looks in its own plugin folder after it.) The copy goes
# with the test.
copy_without_the_wayland_plugin() { # PROGRAM
  local plugins copy kind plugin
  plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
  copy=$(mktemp -d)
  at_exit "rm -rf '$copy'"
  mkdir -p "$copy/plugins/platforms"
  for kind in "$plugins"/*; do
    case ${kind##*/} in platforms | wayland-*) ;; *) ln -s "$kind" "$copy/plugins/" ;; esac
  done
  for plugin in "$plugins"/platforms/*; do
    [[ ${plugin##*/} == *wayland* ]] || ln -s "$plugin" "$copy/plugins/platforms/"
  done
  printf '[Paths]\nPrefix=%s\nPlugins=%s\n' "$(qtpaths6 --query QT_INSTALL_PREFIX)" \
    "$copy/plugins" >"$copy/qt.conf"
  cp "$1" "$copy/"
  # shellcheck disable=SC2034 # for the tests that run the copy
  without_wayland=$copy/${1##*/}
}
