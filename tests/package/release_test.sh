#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release's version and date are written once, in CMake; the two
# changelogs name them again by hand and must agree with it.
# Usage: release_test.sh SOURCE-DIR VERSION DATE
set -euo pipefail
top=$1 version=$2 date=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

debian=$(head -n 1 "$top/debian/changelog")
[[ $debian =~ ^total-resistance\ \(([^\)]*)\) ]] || fail "debian/changelog: no version in '$debian'"
echo "debian/changelog: ${BASH_REMATCH[1]}"
[ "${BASH_REMATCH[1]}" = "$version" ] || fail "debian/changelog names ${BASH_REMATCH[1]}, not $version"
trailer=$(grep -m 1 '^ -- ' "$top/debian/changelog")
debian_date=$(date -u -d "${trailer#*>  }" +%F) || fail "debian/changelog: no date in '$trailer'"
[ "$debian_date" = "$date" ] || fail "debian/changelog dates the release $debian_date, not $date"

heading=$(grep -m 1 -E '^## [0-9]' "$top/CHANGELOG.md") || fail "CHANGELOG.md names no release"
echo "CHANGELOG.md: $heading"
[ "$heading" = "## $version ($date)" ] || fail "CHANGELOG.md's newest release is not '## $version ($date)'"
echo "the release is $version of $date everywhere"
