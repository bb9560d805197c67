#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the README on a fresh Debian 12: makes a minimal system with
# mmdebstrap (git and certificates added, nothing else) and adds sudo. A new
# user who may use it clones the commit, runs the start command on a private
# X server of the host until the main window shows, in the tree that alone
# built installs from source as the README says, starts the installed program
# the same way and uninstalls it, and then types every command block of the
# README, the test command, the package and the checks of style among them;
# the test command must build nothing of the calculator again.
# Each step says what it added to the system and its time. Then the package
# test on the package the README built; root builds the package again in its
# own clone, to the same bytes, installs and removes it, and runs the
# autopkgtest on it with autopkgtest's null testbed. With --all it also
# runs the sanitizer suite and a short fuzzing there; with --no-style-check
# it leaves the run of the checks of style to the caller. Whatever happens,
# its mounts and its folder are gone at the end. Needs root.
# Usage: scripts/fresh-system-test.sh [--all] [--no-style-check] [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
all=0 style_check=1
while [ $# -gt 0 ]; do
  case $1 in
    --all) all=1 ;;
    --no-style-check) style_check=0 ;;
    *) break ;;
  esac
  shift
done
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

# Runs a command in the fresh system, in root's clone, with what a login
# gives; as_newcomer runs one in the new user's clone, as that user.
login_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
user_path=/usr/local/bin:/usr/bin:/bin
newcomer_clone=/home/newcomer/total-resistance
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=$login_path \
    /bin/bash -c "cd /root/total-resistance && $1"
}
as_newcomer() {
  chroot "$root" /usr/bin/env -i HOME=/home/newcomer TERM=dumb PATH=$user_path \
    /usr/bin/setpriv --reuid=newcomer --regid=newcomer --init-groups /bin/bash -c "cd $newcomer_clone && $1"
}

# The packages installed in the fresh system and the room /usr takes, in MB.
system_state() {
  echo "$(inside "dpkg-query -W -f '\${db:Status-Status}\n' | grep -c '^installed\$'") $(du -sm "$root/usr" | cut -f1)"
}

# Runs a step and says what it added to the fresh system.
growing() {
  local packages size packages_after size_after
  read -r packages size < <(system_state)
  "$@"
  read -r packages_after size_after < <(system_state)
  echo "added $((packages_after - packages)) packages ($packages_after in all), /usr grew by $((size_after - size)) MB"
}

clone() {
  git clone --quiet --no-checkout "$PWD" "$root/root/total-resistance"
  inside "git checkout --quiet $commit && git log -1 --oneline"
}

# Runs a command inside, its output kept in a log: the lines that match are
# shown, and on a failure the end of the log.
# Usage: logged COMMAND SHOWN [RUNNER]   (inside, as root, unless told)
logged() {
  local command=$1 shown=$2 runner=${3:-inside} log
  log=$work/log.$((++logs))
  if ! "$runner" "$command" >"$log" 2>&1; then
    tail -n 60 "$log"
    return 1
  fi
  grep -E "$shown" "$log" || true
}
logs=0

# A command of the new user's, in their clone, starts the program in the
# fresh system on an X server of the host, whose socket is bound in: the
# program then needs nothing beyond what the system has. The main window is
# found and ended from the host, End and Good-Bye by keyboard.
# The single quotes are meant: the shell on the X server expands them.
# shellcheck disable=SC2016
shows_its_window() { # COMMAND
  local x11=$root/tmp/.X11-unix
  # As on any system: every user's X server may make its socket there.
  mkdir -p "$x11"
  chmod 1777 "$x11"
  mount --bind /tmp/.X11-unix "$x11"
  mounted+=("$x11")
  FRESH_ROOT=$root USER_PATH=$user_path CLONE=$newcomer_clone COMMAND=$1 \
    tests/x11/with_xvfb.sh bash -c '
    source tests/x11/session.sh
    chroot "$FRESH_ROOT" /usr/bin/env -i HOME=/home/newcomer TERM=dumb PATH="$USER_PATH" DISPLAY="$DISPLAY" \
      /usr/bin/setpriv --reuid=newcomer --regid=newcomer --init-groups \
      /bin/bash -c "cd $CLONE && $COMMAND" >"$FRESH_ROOT/run.log" 2>&1 &
    pid=$!
    started=$EPOCHREALTIME
    for _ in $(seq 6000); do
      xdotool search --onlyvisible --name "^Finding Total Resistance in a Circuit\$" >/dev/null 2>&1 && break
      kill -0 $pid 2>/dev/null || { tail -n 40 "$FRESH_ROOT/run.log"; fail "$COMMAND ended before its window showed"; }
      sleep 0.1
    done
    main=$(find_window "^Finding Total Resistance in a Circuit\$") || fail "no main window"
    micros=$((${EPOCHREALTIME/./} - ${started/./}))
    printf "main window shown %d.%01d s after %s began\n" $((micros / 1000000)) $((micros % 1000000 / 100000)) "$COMMAND"
    end_from_start "$main"
    expect_clean_end $pid'
  umount "$x11"
  unset 'mounted[-1]'
}
start_command() { shows_its_window ./run.sh; }

# The README's install from source, as the new user in the tree that ./run.sh
# alone has built, before ./test.sh builds the rest: the install puts every
# piece in place, the installed program shows its window and ends, and the
# README's uninstall leaves no file of them. The commands are the README's
# block that installs with cmake, split at the command its comment names the
# uninstall.
from_source='^cmake --install '
uninstall='#.*uninstall'
app_id=io.github.vindrel.TotalResistance
installed_from_source() {
  local local_dir=$root/home/newcomer/.local before installed piece size missing=() left=()
  local pieces=(bin/total-resistance "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
    share/man/man1/total-resistance.1)
  for size in 16 32 48 64 128 256; do pieces+=("share/icons/hicolor/${size}x$size/apps/$app_id.png"); done
  before=$(files_under "$local_dir")
  logged "tests/package/readme_test.sh --block-with '$from_source' --leave-out '$uninstall' README.md" \
    '^\$|worked' as_newcomer
  installed=$(comm -13 <(echo "$before") <(files_under "$local_dir"))
  for piece in "${pieces[@]}"; do
    [ -f "$local_dir/$piece" ] || missing+=("$piece")
  done
  [ ${#missing[@]} -eq 0 ] || { printf 'not installed: ~/.local/%s\n' "${missing[@]}"; return 1; }
  echo "installed: ${#pieces[@]} files under ~/.local, the icons at 16 to 256 pixels among them"
  # shellcheck disable=SC2088 # the tilde is for the user's own shell
  shows_its_window '~/.local/bin/total-resistance'
  logged "tests/package/readme_test.sh --block-with '$from_source' --only '$uninstall' README.md" \
    '^\$|worked' as_newcomer
  mapfile -t left < <(comm -12 <(echo "$installed") <(files_under "$local_dir"))
  [ ${#left[@]} -eq 0 ] || { printf 'left behind: %s\n' "${left[@]#"$root"}"; return 1; }
  echo "uninstalled: none of the $(wc -l <<<"$installed") files left;" \
    "$(find "$local_dir" -type d -empty 2>/dev/null | wc -l) empty folders stay"
}
# The files below a folder, one a line, sorted; none where it is missing.
files_under() { [ ! -d "$1" ] || find "$1" -type f | sort; }

# A new user, who may use sudo, with a clone of the commit of their own. Only
# sudo is added for them: what the calculator and its tests need, the
# README's commands install.
add_newcomer() {
  inside 'apt-get update -qq && apt-get install -y -qq --no-install-recommends sudo >/dev/null && useradd --create-home --shell /bin/bash newcomer &&
    echo "newcomer ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/newcomer && chmod 440 /etc/sudoers.d/newcomer'
  git clone --quiet --no-checkout "$PWD" "$root$newcomer_clone"
  chroot "$root" chown -R newcomer:newcomer "$newcomer_clone"
  as_newcomer "git checkout --quiet $commit && git log -1 --oneline"
}

# Every command of the README, ./run.sh left out, in the tree ./run.sh has
# built: the test command among them adds the tests and rebuilds nothing of
# the calculator. With --no-style-check, the run of the checks of style is
# left out too (its tools are still installed, by the command that formats):
# CI runs them once, on its own machine, with the same tools from Debian 12.
readme_as_the_newcomer() {
  local program=$root$newcomer_clone/build/app/total-resistance before left_out=
  before=$(stat -c %Y "$program")
  [ "$style_check" = 1 ] || left_out="--leave-out '^bash scripts/lint\.sh[[:space:]]*(#|\$)'"
  as_newcomer "tests/package/readme_test.sh $left_out README.md"
  [ "$(stat -c %Y "$program")" = "$before" ] || { echo "./test.sh built the calculator again"; return 1; }
}

# The package the README's commands built, tested by the user who built it,
# in the tree that holds the tests' layout table.
packages=$newcomer_clone/build-package
package="$packages/total-resistance_*_amd64.deb"
package_test() {
  logged "bash tests/package/package_test.sh $package" '^package:|^ended' as_newcomer
}

# The package built again by another user in another folder, its tests not
# run again, must come out byte for byte the same.
package_again() {
  logged "bash scripts/package.sh --same-as $packages" '^building|same bytes'
}

# The package's own tests, as Debian runs them on an installed package; the
# null testbed is the fresh system itself, and the package is taken off it
# again afterwards.
autopkgtest_command() {
  logged "bash scripts/setup.sh autopkgtest &&
    autopkgtest --no-built-binaries $package . -- null &&
    apt-get remove -y -qq --purge total-resistance >/dev/null" \
    '^Installing:|^whole-calculation|^result:'
}

# shellcheck disable=SC2016
install_and_remove() {
  inside '
    set -e
    before=$(dpkg-query -W -f "\${Package} \${Version} \${db:Status-Status}\n")
    apt-get install -y -qq '"$package"' >/dev/null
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
step "a new user who may use sudo, with a clone" add_newcomer
step "the start command as that user, until the window shows" growing start_command
step "install from source, its program, uninstall" growing installed_from_source
step "the README's commands, as that user" growing readme_as_the_newcomer
step "the package test" package_test
step "the package again, as root in its own clone: the same bytes" package_again
step "apt install the package, then remove it" install_and_remove
step "the autopkgtest on the package" autopkgtest_command
if [ "$all" = 1 ]; then
  step "the sanitizer suite: ./test.sh sanitize" logged './test.sh sanitize' '^Installing:|tests passed'
  step "fuzzing, 10 s a target: scripts/fuzz.sh 10" logged 'bash scripts/fuzz.sh 10' '^Installing:|^fuzzing'
fi

echo
echo "fresh Debian 12, commit $(git rev-parse --short "$commit"): every step passed"
printf '  %s\n' "${timings[@]}"
