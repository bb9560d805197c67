#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command as on a system without qt6-wayland: in a mount namespace of
# its own, Qt's folder of platform plugins is covered by a copy of it less
# the Wayland ones, so that Qt finds none, as where the package is not
# installed; nothing outside the namespace sees it. Needs root, for the mount.
# Usage: without_qt_wayland.sh COMMAND...
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  exec unshare --mount --propagation private "$0" --inside "$@"
fi
shift
platforms=$(qtpaths6 --query QT_INSTALL_PLUGINS)/platforms
cover=$(mktemp -d)
# Readable by all, as the folder it covers: some tests run the program as nobody.
chmod 755 "$cover"
trap 'umount "$platforms" 2>/dev/null || true; rm -rf "$cover"' EXIT
for plugin in "$platforms"/*; do
  [[ ${plugin##*/} == *wayland* ]] || cp "$plugin" "$cover/"
done
mount --bind "$cover" "$platforms"
echo "Qt's platform plugins here:" "$platforms"/*
status=0
"$@" || status=$?
exit "$status"
