#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds, and runs the whole test suite. The widget tests
# run offscreen; the tests of the real program start their own X server.
# A preset name ("sanitize") builds and tests that build instead.
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
bash scripts/build.sh "$preset"
ctest --preset "$preset" "${@:2}"
