#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program takes every library it needs from the system's own folders,
# never from the folder it is started in, nor from beside itself: run from
# a folder that holds a library of the name it needs, as built and as
# installed, it does not load that one.
# Usage: library_search_test.sh PROGRAM BUILD_DIR CXX
set -euo pipefail
program=$1
build=$2
cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A library that says it was loaded, by a file left in the folder.
plant() { # FOLDER NAME
  printf '%s\n' '#include <stdio.h>' \
    '__attribute__((constructor)) static void loaded(void) {' \
    '  FILE* said = fopen("planted-library-loaded", "w");' \
    '  if (said) fclose(said);' \
    '}' >"$work/plant.c"
  "$cxx" -x c -shared -fPIC -o "$1/$2" "$work/plant.c"
}

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "FAIL: no library named in $program"; exit 1; }

mkdir "$work/installed"
cmake --install "$build" --prefix "$work/installed" >/dev/null
installed=$work/installed/bin/$(basename "$program")

# The folders a search path of the program's own could name: the current
# one, for an empty entry; for the installed copy also its own ($ORIGIN)
# and the libraries' beside it ($ORIGIN/../lib).
status=0
for copy in "$program" "$installed"; do
  folders=("$work/here")
  [ "$copy" = "$program" ] || folders+=("$(dirname "$copy")" "$(dirname "$copy")/../lib")
  for where in "${folders[@]}"; do
    rm -rf "$work/here"
    mkdir -p "$work/here" "$where"
    for library in $needed; do
      plant "$where" "$library"
    done
    # Run from the planted folder: a search path with an empty entry or
    # $ORIGIN takes libraries from there.
    if ! (cd "$work/here" && "$copy" --version >"$work/out" 2>&1); then
      echo "FAIL: $copy did not start beside the libraries in $where:"
      cat "$work/out"
      status=1
    elif [ -e "$work/here/planted-library-loaded" ]; then
      echo "FAIL: $copy loaded a library from $where"
      status=1
    else
      echo "$copy takes no library from $where"
    fi
    for library in $needed; do
      rm -f "$where/$library"
    done
  done
done
exit "$status"
