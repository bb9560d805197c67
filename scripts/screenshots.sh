#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the pictures in docs/ from the real program on a private X server:
# the main window, an input box, a result, and the farewell window.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=paths.sh
source scripts/paths.sh
bash scripts/build.sh default -- --target total-resistance
bash scripts/setup.sh imagemagick openbox
exec tests/x11/with_xvfb.sh bash scripts/screenshots-session.sh "$(program_path default)" docs
