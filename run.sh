#!/usr/bin/env bash
# Sets everything up, builds the calculator and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh default --target total-resistance
exec build/app/total-resistance "$@"
