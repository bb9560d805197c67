#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds the calculator and all that its install puts in
# place (the target `installed`, the tests left out), and starts it.
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=scripts/paths.sh
source scripts/paths.sh
bash scripts/build.sh default --program -- --target installed
exec "$(program_path default)" "$@"
