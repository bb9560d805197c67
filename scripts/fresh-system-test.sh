#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the README's commands on a fresh Debian 12: makes a minimal system
# with mmdebstrap (git and certificates added, nothing else), clones the
# commit into it and runs there, as a new user would, the test command, the
# start command under a private X server until the main window shows, and the
# package command, whose package it then installs and removes again. With
# --all it also runs the sanitizer suite, the checks of style and a short
# fuzzing there. Prints each step and its time; whatever happens, its mounts
# and its folder are gone at the end. Needs root.
# Usage: scripts/fresh-system-test.sh [--all] [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
if [ "${1:-}" = --all ]; then
  all=1
  shift
fi
commit=$(git rev-parse "${1:-HEAD}")
[ "$(id -u)" -eq 0 ] || { echo "the fresh-system check needs root: mmdebstrap, mounts, chroot" >&2; exit 1; }
bash scripts/setup.sh mmdebstrap

work=$(mktemp -d /var/tmp/fresh-system.XXXXXX)
root=$work/root
mounted=()

# Unmounts in reverse order, makes sure nothing is mounted below the folder,
# and only then removes it, never crossing into another file system: a
# removal through a bound /dev or /sys would delete the host's own files.
cleanup() {
  local status=$? i
  trap - EXIT
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  if findmnt -rn -o TARGET | grep -q "^$work"; then
    echo "still mounted below $work; left in place:" >&2
    findmnt -rn -o TARGET | grep "^$work" >&2
    exit 1
  fi
  rm -rf --one-file-system "$work"
  exit "$status"
}
trap cleanup EXIT

step() {
  local name=$1 start=$EPOCHREALTIME
  shift
  echo
  echo ">>> $name"
  "$@"
  local micros=$((${EPOCHREALTIME/./} - ${start/./}))
  printf '<<< %s: %d.%01d s\n' "$name" $((micros / 1000000)) $((micros % 1000000 / 100000))
  timings+=("$(printf '%-44s %5d.%01d s' "$name" $((micros / 1000000)) $((micros % 1000000 / 100000)))")
}
timings=()

make_system() {
  mmdebstrap --quiet --variant=minbase --include=git,ca-certificates bookworm "$root" \
    /etc/apt/sources.list.d/debian.sources
}

bind_host() {
  local dir
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  for dir in proc sys dev dev/pts; do
    mount --bind "/$dir" "$root/$dir"
    mounted+=("$root/$dir")
  done
}

# Runs a command in the fresh system, in the clone, with what a login gives.
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/total-resistance && $1"
}

clone() {
  git clone --quiet --no-checkout "$PWD" "$root/root/total-resistance"
  inside "git checkout --quiet $commit && git log -1 --oneline"
}

# Runs a command inside, its output kept in a log: the lines that match are
# shown, and on a failure the end of the log.
logged() {
  local command=$1 shown=$2 log
  log=$work/log.$((++logs))
  if ! inside "$command" >"$log" 2>&1; then
    tail -n 60 "$log"
    return 1
  fi
  grep -E "$shown" "$log" || true
}
logs=0

test_command() { logged './test.sh' '^Installing:|tests passed'; }

# The single quotes are meant: the shell inside the system expands them.
# shellcheck disable=SC2016
start_command() {
  inside 'tests/x11/with_xvfb.sh bash -c "
    source tests/x11/session.sh
    ./run.sh & pid=\$!
    main=\$(find_window \"^Finding Total Resistance in a Circuit\$\") || fail \"no main window\"
    echo \"main window \$main shown\"
    end_from_start \$main
    expect_clean_end \$pid"'
}

package_command() {
  logged 'bash scripts/package.sh' '^Installing:|^building|^lintian'
  logged 'bash tests/package/package_test.sh build-package/total-resistance_*_amd64.deb' '^package:|^ended'
}

# shellcheck disable=SC2016
install_and_remove() {
  inside '
    set -e
    before=$(dpkg-query -W -f "\${Package} \${Version} \${db:Status-Status}\n")
    apt-get install -y -qq ./build-package/total-resistance_*_amd64.deb >/dev/null
    test -x /usr/bin/total-resistance && echo "installed: $(dpkg-query -W total-resistance)"
    apt-get remove -y -qq --purge total-resistance >/dev/null
    after=$(dpkg-query -W -f "\${Package} \${Version} \${db:Status-Status}\n")
    [ "$before" = "$after" ] || { echo "the packages differ after removal:"; diff <(echo "$before") <(echo "$after"); exit 1; }
    for path in /usr/bin/total-resistance /usr/share/applications/io.github.vindrel.TotalResistance.desktop \
                /usr/share/man/man1/total-resistance.1.gz /usr/share/doc/total-resistance; do
      [ ! -e "$path" ] || { echo "left behind: $path"; exit 1; }
    done
    echo "removed; the same $(wc -l <<<"$after") packages as before"'
}

step "make a minimal Debian 12 (mmdebstrap)" make_system
step "bind /proc, /sys, /dev and /dev/pts" bind_host
step "clone $(git rev-parse --short "$commit")" clone
step "the test command: ./test.sh" test_command
step "the start command: ./run.sh, until the window shows" start_command
step "the package command: scripts/package.sh" package_command
step "apt install the package, then remove it" install_and_remove
if [ "$all" = 1 ]; then
  step "the sanitizer suite: ./test.sh sanitize" logged './test.sh sanitize' '^Installing:|tests passed'
  step "the checks of style: scripts/lint.sh" logged 'bash scripts/lint.sh' '^Installing:|^lint'
  step "fuzzing, 10 s a target: scripts/fuzz.sh 10" logged 'bash scripts/fuzz.sh 10' '^Installing:|^fuzzing'
fi

echo
echo "fresh Debian 12, commit $(git rev-parse --short "$commit"): every step passed"
printf '  %s\n' "${timings[@]}"
