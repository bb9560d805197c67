#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the pictures in docs/ from the real program on a private X server:
# the main window, an input box, a result, and the farewell window; and the
# main window, two boxes and the farewell window with a font twice as large.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=paths.sh
source scripts/paths.sh
bash scripts/build.sh default -- --target total-resistance
bash scripts/setup.sh imagemagick openbox qt6ct
tests/x11/with_xvfb.sh bash scripts/screenshots-session.sh "$(program_path default)" docs
XVFB_SCREEN=1600x1000x24 tests/x11/with_xvfb.sh bash scripts/screenshots-session.sh \
  "$(program_path default)" docs large-font
