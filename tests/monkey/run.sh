#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the monkey against the program on a private X server under openbox:
# for SECONDS with the given seed (a new one unless given), or again from the
# event log of an earlier run. On a fault it prints the seed, the last events
# and the command that replays them.
# Usage: run.sh MONKEY PROGRAM SECONDS [SEED | --replay LOG]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
monkey=$(realpath "$1")
program=$(realpath "$2")
seconds=$3
seed=${4:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
replay=()
if [ "$seed" = --replay ]; then
  replay=("$(realpath "$5")")
  seed=0
fi

# A sanitizer report ends the program at once and fails the storm.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../lsan.supp:print_suppressions=0}

logs=${MONKEY_LOGS:-$(mktemp -d /tmp/monkey.XXXXXX)}
mkdir -p "$logs"
log=$logs/events-$seed.log
echo "monkey: seed $seed, ${seconds}s, program $program, log $log"

if ! "$here/../x11/with_xvfb.sh" "$here/storm.sh" "$monkey" "$program" "$seed" "$seconds" "$log" "${replay[@]}"; then
  echo "the monkey found a fault with seed $seed; its last events:"
  grep -v '^#' "$log" | tail -n 20 | sed 's/^/  /'
  [ ! -s "$log.stderr" ] || { echo "the program said:"; tail -n 40 "$log.stderr" | sed 's/^/  /'; }
  echo "replay: $0 $1 $2 $seconds --replay $log"
  exit 1
fi
