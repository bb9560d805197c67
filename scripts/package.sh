#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages of the last commit the way
# Debian builds them (dpkg-buildpackage, debhelper), checks them with
# lintian, and leaves them in build-package/. Timestamps come from the
# commit, so two builds of one commit give the same bytes; with --twice it
# builds a second time, without running the tests the first has run, and
# compares.
# Usage: scripts/package.sh [--twice]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build-essential debhelper lintian devscripts

out=$PWD/build-package
version=$(dpkg-parsechangelog -S Version)
source_dir=$out/total-resistance-$version
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
[ -z "$(git status --porcelain)" ] || echo "note: uncommitted changes are not in the package"

build() { # [DEB_BUILD_OPTIONS]
  rm -rf "$out"
  mkdir -p "$source_dir"
  git archive HEAD | tar -x -C "$source_dir"
  echo "building total-resistance $version from $(git rev-parse --short HEAD)${1:+ ($1)}"
  (cd "$source_dir" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-}${1:+ $1}" dpkg-buildpackage -us -uc \
    >"$out/build.log" 2>&1) ||
    { tail -n 40 "$out/build.log"; echo "FAIL: dpkg-buildpackage"; exit 1; }
  rm -rf "$source_dir"
}

build
if [ "${1:-}" = --twice ]; then
  mkdir -p "$out.first"
  cp "$out"/*.deb "$out.first/"
  build nocheck
  for deb in "$out.first"/*.deb; do
    cmp "$deb" "$out/$(basename "$deb")" || { echo "FAIL: $(basename "$deb") differs between two builds"; exit 1; }
  done
  rm -rf "$out.first"
  echo "two builds gave the same bytes: $(cd "$out" && sha256sum ./*.deb | tr '\n' ' ')"
fi

changes=$out/total-resistance_${version}_$(dpkg --print-architecture).changes
echo "lintian on $(basename "$changes") and what it lists"
lintian --fail-on error,warning --display-info --info "$changes" || { echo "FAIL: lintian"; exit 1; }
ls "$out"
