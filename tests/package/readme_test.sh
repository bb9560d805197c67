#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every command of the README's `sh` blocks, in order, from the top of
# the clone, each in its own bash as a reader would type it, and fails at the
# first that fails. Left out are ./run.sh, which starts the calculator and
# waits for its user (the fresh-system check starts it apart, until its
# window shows), and the commands that match a --leave-out pattern (an
# extended regular expression), which the caller runs elsewhere. Output goes
# to a log; a failure shows its end.
# Usage: tests/package/readme_test.sh [--leave-out ERE]... [README]
set -euo pipefail
left_out=('^\./run\.sh([[:space:]]|$)')
while [ "${1:-}" = --leave-out ]; do
  left_out+=("$2")
  shift 2
done
readme=$(realpath "${1:-README.md}")
cd "$(dirname "$readme")"
fail() { echo "FAIL: $*" >&2; exit 1; }

mapfile -t commands < <(awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 } inside && NF' "$readme")
[ ${#commands[@]} -gt 0 ] || fail "no command blocks in $readme"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ran=0
leaves_out() { # COMMAND
  local pattern
  for pattern in "${left_out[@]}"; do
    [[ $1 =~ $pattern ]] && return 0
  done
  return 1
}
for command in "${commands[@]}"; do
  if leaves_out "$command"; then
    echo "skipped: $command"
    continue
  fi
  echo "\$ $command"
  start=$SECONDS
  if ! bash -euo pipefail -c "$command" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "the README's command failed: $command"
  fi
  echo "  ($((SECONDS - start)) s)"
  ran=$((ran + 1))
done
echo "the README's $ran commands all worked"
