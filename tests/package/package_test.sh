#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a scratch
# root, checks what a desktop reads from it, and starts the installed program.
set -euo pipefail
build=$1
x11=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
[[ $depends == *libqt6widgets6* ]] || fail "the Qt Widgets library is not a dependency"
[[ $depends == *fonts-liberation* ]] || fail "fonts-liberation is not a dependency"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
id=io.github.vindrel.TotalResistance
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "AppStream metadata"
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "no $size px icon"
done

"$x11/with_xvfb.sh" "$x11/real_window.sh" "$root/usr/bin/total-resistance"
