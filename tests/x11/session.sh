# What the tests of the real program share; sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The id of the visible window whose title matches, once it is there.
find_window() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | tail -n1; }

# Waits up to five seconds for the program to leave, which it must do with
# status 0.
expect_clean_end() {
  local pid=$1
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "the program is still running after Good-Bye"
  wait "$pid" || fail "the program ended with status $?"
  echo "ended cleanly"
}
