#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An install from a tree that holds the program but not its icons, as a build
# of the program alone leaves it, must stop before it copies anything, and
# name what is missing: a part of the program in place, the desktop entry
# without its icon, is worse than none. The tree is configured anew in a
# folder of the test's own, the program in it a stand-in: nothing is built.
# Usage: tests/package/install_test.sh SOURCE-DIR GENERATOR
set -euo pipefail
source_dir=$1 generator=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tree=$tmp/build prefix=$tmp/prefix

cmake -S "$source_dir" -B "$tree" -G "$generator" -DBUILD_TESTING=OFF >"$tmp/configure.log" 2>&1 ||
  { tail -n 20 "$tmp/configure.log" >&2; fail "the tree did not configure"; }
mkdir -p "$tree/app"
touch "$tree/app/total-resistance"
status=0
cmake --install "$tree" --prefix "$prefix" >"$tmp/install.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "the install succeeded without the icons"
copied=$([ ! -d "$prefix" ] || find "$prefix" ! -type d)
[ -z "$copied" ] || fail "the install copied a part before it stopped: ${copied//$prefix\//}"
grep -q 'Nothing installed' "$tmp/install.log" || { cat "$tmp/install.log" >&2; fail "the install does not say it installed nothing"; }
for size in 16 32 48 64 128 256; do
  grep -q "/icons/$size/" "$tmp/install.log" || { cat "$tmp/install.log" >&2; fail "the $size-pixel icon is not named as missing"; }
done
grep -q 'app/total-resistance' "$tmp/install.log" && fail "the program, which is there, is named as missing"
echo "nothing installed; the six icons named as missing"
