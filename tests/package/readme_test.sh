#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every command of the README's `sh` blocks, in order, from the top of
# the clone, each in its own bash as a reader would type it, and fails at the
# first that fails. Left out are ./run.sh, which starts the calculator and
# waits for its user (the fresh-system check starts it apart, until its
# window shows), and the commands that match a --leave-out pattern (an
# extended regular expression), which the caller runs elsewhere. A caller
# that wants only a part names it: --block-with keeps only the blocks with a
# command that matches, --only only the commands that match; a choice that
# leaves nothing to run fails, so that a README that lost the part says so.
# Run as root, a command's leading `sudo` is left out, as the README tells
# root to type it. Output goes to a log; a failure shows its end.
# Usage: tests/package/readme_test.sh [--leave-out ERE]... [--block-with ERE]... [--only ERE]... [README]
set -euo pipefail
left_out=('^\./run\.sh([[:space:]]|$)') block_with=() only=()
while [ $# -gt 0 ]; do
  case $1 in
    --leave-out) left_out+=("$2") ;;
    --block-with) block_with+=("$2") ;;
    --only) only+=("$2") ;;
    *) break ;;
  esac
  shift 2
done
readme=$(realpath "${1:-README.md}")
cd "$(dirname "$readme")"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each command with the number of its block before it, and a tab.
mapfile -t commands < <(awk '/^```sh$/ { inside = 1; block++; next } /^```/ { inside = 0 }
                             inside && NF { print block "\t" $0 }' "$readme")
[ ${#commands[@]} -gt 0 ] || fail "no command blocks in $readme"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ran=0
matches_one() { # COMMAND PATTERN...
  local command=$1 pattern
  shift
  for pattern in "$@"; do
    [[ $command =~ $pattern ]] && return 0
  done
  return 1
}
chosen_blocks=" "
for line in "${commands[@]}"; do
  if [ ${#block_with[@]} -eq 0 ] || matches_one "${line#*$'\t'}" "${block_with[@]}"; then
    chosen_blocks+="${line%%$'\t'*} "
  fi
done
for line in "${commands[@]}"; do
  command=${line#*$'\t'}
  [[ $chosen_blocks == *" ${line%%$'\t'*} "* ]] || continue
  [ ${#only[@]} -eq 0 ] || matches_one "$command" "${only[@]}" || continue
  if matches_one "$command" "${left_out[@]}"; then
    echo "skipped: $command"
    continue
  fi
  [ "$(id -u)" -ne 0 ] || command=${command#sudo }
  echo "\$ $command"
  start=$SECONDS
  if ! bash -euo pipefail -c "$command" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "the README's command failed: $command"
  fi
  echo "  ($((SECONDS - start)) s)"
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || fail "no command of $readme was chosen to run"
echo "the README's $ran commands all worked"
