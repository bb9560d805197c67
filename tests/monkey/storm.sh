#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The storm itself, on the X server in DISPLAY: openbox, then the monkey.
# Run by run.sh inside a private X server.
# Usage: storm.sh MONKEY PROGRAM SEED SECONDS LOG [REPLAY-LOG]
set -euo pipefail
# shellcheck source=../x11/session.sh
source "$(dirname "$0")/../x11/session.sh"
start_window_manager
"$@"
