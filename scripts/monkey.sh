#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The monkey test on the sanitizer build: a random storm of clicks, keys,
# typing, pastes and close requests for the given seconds (180 unless
# given), with a new seed unless one is named. It prints the seed, and on a
# fault the command that replays it.
# Usage: scripts/monkey.sh [SECONDS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=paths.sh
source scripts/paths.sh
bash scripts/build.sh sanitize -- --target total-resistance monkey
build=$(build_dir sanitize)
exec tests/monkey/run.sh "$build/tests/monkey/monkey" "$(program_path sanitize)" "${1:-180}" ${2:+"$2"}
