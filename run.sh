#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds the calculator and starts it.
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=scripts/paths.sh
source scripts/paths.sh
bash scripts/build.sh default --program -- --target total-resistance
exec "$(program_path default)" "$@"
