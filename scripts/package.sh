#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages of the last commit the way
# Debian builds them (dpkg-buildpackage, debhelper), checks them with
# lintian, and leaves them in build-package/. Timestamps come from the
# commit, so two builds of one commit give the same bytes, wherever and by
# whomever they are made: with --twice it builds a second time, without the
# tests the first has built and run, and compares. With --same-as DIR it
# builds once, without the tests, and compares with the packages in DIR;
# lintian is left out there, the bytes being those of a package it has
# checked.
# Usage: scripts/package.sh [--twice | --same-as DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build-essential debhelper lintian devscripts

out=$PWD/build-package
version=$(dpkg-parsechangelog -S Version)
source_dir=$out/total-resistance-$version
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
[ -z "$(git status --porcelain)" ] || echo "note: uncommitted changes are not in the package"

# With "untested", the tests are neither built nor run (Debian's nocheck
# option and build profile): the package's own files come out the same.
build() { # [untested]
  local options=${DEB_BUILD_OPTIONS:-} profiles=${DEB_BUILD_PROFILES:-}
  if [ "${1:-}" = untested ]; then
    options+=" nocheck"
    profiles+=" nocheck"
  fi
  rm -rf "$out"
  mkdir -p "$source_dir"
  git archive HEAD | tar -x -C "$source_dir"
  echo "building total-resistance $version from $(git rev-parse --short HEAD)${1:+ ($1)}"
  (cd "$source_dir" && DEB_BUILD_OPTIONS="${options# }" DEB_BUILD_PROFILES="${profiles# }" dpkg-buildpackage -us -uc \
    >"$out/build.log" 2>&1) ||
    { tail -n 40 "$out/build.log"; echo "FAIL: dpkg-buildpackage"; exit 1; }
  rm -rf "$source_dir"
}

same_bytes_as() { # DIR
  local deb
  for deb in "$1"/*.deb; do
    cmp "$deb" "$out/$(basename "$deb")" || { echo "FAIL: $(basename "$deb") differs between two builds"; exit 1; }
  done
  echo "two builds gave the same bytes: $(cd "$out" && sha256sum ./*.deb | tr '\n' ' ')"
}

case "${1:-}" in
  --same-as)
    [ -d "${2:-}" ] && compgen -G "$2/*.deb" >/dev/null || { echo "no packages to compare with in '${2:-}'" >&2; exit 2; }
    other=$(cd "$2" && pwd)
    case "$other/" in "$out"/*) echo "'$2' is where this build goes" >&2; exit 2 ;; esac
    build untested
    same_bytes_as "$other"
    exit 0
    ;;
  --twice)
    build
    mkdir -p "$out.first"
    cp "$out"/*.deb "$out.first/"
    build untested
    same_bytes_as "$out.first"
    rm -rf "$out.first"
    ;;
  *) build ;;
esac

changes=$out/total-resistance_${version}_$(dpkg --print-architecture).changes
echo "lintian on $(basename "$changes") and what it lists"
lintian --fail-on error,warning --display-info --info "$changes" || { echo "FAIL: lintian"; exit 1; }
ls "$out"
