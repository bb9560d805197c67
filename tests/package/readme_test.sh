#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every command of the README's `sh` blocks, in order, from the top of
# the clone, each in its own bash as a reader would type it, and fails at the
# first that fails. The one left out is ./run.sh, which starts the
# calculator and waits for its user; the fresh-system check starts it apart,
# until its window shows. Output goes to a log; a failure shows its end.
# Usage: tests/package/readme_test.sh [README]
set -euo pipefail
readme=$(realpath "${1:-README.md}")
cd "$(dirname "$readme")"
fail() { echo "FAIL: $*" >&2; exit 1; }

mapfile -t commands < <(awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 } inside && NF' "$readme")
[ ${#commands[@]} -gt 0 ] || fail "no command blocks in $readme"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ran=0
for command in "${commands[@]}"; do
  if [[ $command =~ ^\./run\.sh([[:space:]]|$) ]]; then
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
