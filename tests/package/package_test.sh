#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a built Debian package: its fields, what a desktop reads from it,
# its manual page and its hardening, then starts the program it installs on a
# private X server. Unpacked into a scratch root; nothing is installed.
# Usage: package_test.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
x11=$(cd "$(dirname "$0")/../x11" && pwd)
# shellcheck source=../x11/session.sh
source "$x11/session.sh"
bash "$x11/../../scripts/setup.sh" man-db devscripts

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
[[ $depends == *libqt6widgets6* ]] || fail "the Qt Widgets library is not a dependency"
# The layout is drawn for DejaVu Sans, Qt's default face where it is there,
# and for Arial, whose metrics Liberation Sans has.
[[ $depends == *fonts-dejavu-core* ]] || fail "fonts-dejavu-core is not a dependency"
[[ $depends == *fonts-liberation* ]] || fail "fonts-liberation is not a dependency"
description=$(dpkg-deb -f "$deb" Description)
[[ $description != *';'* ]] || fail "the description holds a list separator: $description"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no long description"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
# The application id names the desktop entry, the metadata and the icons.
entries=("$root"/usr/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || fail "not one desktop entry"
id=$(basename "${entries[0]}" .desktop)
echo "application id: $id"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "AppStream metadata"
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  output_matches "PNG image data, $size x $size" file "$icon" || fail "no $size px icon"
done
[ -s "$root/usr/share/doc/total-resistance/copyright" ] || fail "no copyright file"
page=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/total-resistance.1.gz" 2>&1) || fail "the manual page does not render"
# Every option the program's own help names, the manual page names too.
help=$(env -u DISPLAY "$root/usr/bin/total-resistance" --help) || fail "--help failed"
mapfile -t options < <(grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' <<<"$help" | tr -d ' ,' | sort -u)
[ ${#options[@]} -ge 4 ] || fail "--help names only: ${options[*]}"
for option in "${options[@]}"; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$page" ||
    fail "the manual page does not name $option, which --help does"
done
echo "the manual page names every option of --help: ${options[*]}"
# Debian 12's own start files lack control-flow protection, so no program
# built on it has that, nor the branch protection (Intel's indirect branch
# tracking) that newer hardening-checks name apart; every other protection
# must be there.
not_required=(--nocfprotection)
checks=$(hardening-check --help 2>&1 || true)
[[ $checks != *--nobranchprotection* ]] || not_required+=(--nobranchprotection)
hardening-check "${not_required[@]}" "$root/usr/bin/total-resistance" || fail "hardening"

"$x11/with_xvfb.sh" "$x11/real_window.sh" "$root/usr/bin/total-resistance"
