#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the README on a fresh Debian: makes a minimal system of the suite
# named (bookworm, Debian 12, unless told; trixie or sid otherwise) with
# mmdebstrap (git and certificates added, nothing else) and adds sudo. A new
# user who may use it clones the commit, runs the start command on a private
# X server of the host until the main window shows, in the tree that alone
# built installs from source as the README says, starts the installed program
# the same way and uninstalls it, and then types every command block of the
# README, the test command, the package and the checks of style among them;
# the test command must build nothing of the calculator again. Then the whole
# test suite once more with no network but loopback, as Debian's build
# daemons run tests. With --as-root, root runs all that in its own clone
# instead, with no new user and no sudo.
# Each step says what it added to the system and its time. Then the package
# test on the package the README built; root builds the package again in its
# own clone, to the same bytes, installs and removes it, and runs the
# autopkgtest on it with autopkgtest's null testbed. With --all it also
# runs the sanitizer suite and a short fuzzing there; with --no-style-check
# it leaves the run of the checks of style to the caller. Whatever happens,
# its mounts and its folder are gone at the end. Needs root.
# Usage: scripts/fresh-system-test.sh [--suite bookworm|trixie|sid] [--as-root] [--all] [--no-style-check] [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
all=0 style_check=1 suite=bookworm as_root=0
while [ $# -gt 0 ]; do
  case $1 in
    --all) all=1 ;;
    --no-style-check) style_check=0 ;;
    --as-root) as_root=1 ;;
    --suite)
      [ $# -ge 2 ] || { echo "--suite needs a name: bookworm, trixie or sid" >&2; exit 2; }
      suite=$2
      shift
      ;;
    --suite=*) suite=${1#--suite=} ;;
    *) break ;;
  esac
  shift
done
case $suite in
  bookworm | trixie | sid) ;;
  *) echo "unknown suite '$suite': bookworm, trixie or sid" >&2; exit 2 ;;
esac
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

# The host's own sources, with the suite's names in place of the host's
# release: the same mirrors, the same keys. Sid has neither updates nor
# security, and its Release file on the mirror may be older than its
# Valid-Until allows, which apt in the new system is told to let pass.
host_sources=/etc/apt/sources.list.d/debian.sources
host_release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
sources_for_suite() {
  awk -v host="$host_release" -v suite="$suite" '
    BEGIN { RS = ""; ORS = "\n\n" }
    {
      n = split($0, lines, "\n"); text = ""; kept = 1
      for (i = 1; i <= n; i++) {
        if (lines[i] ~ /^Suites:/) {
          m = split(substr(lines[i], 8), words, " "); named = ""
          for (j = 1; j <= m; j++) {
            word = words[j]
            if (word == host) word = suite
            else if (index(word, host "-") == 1) {
              if (suite == "sid") continue
              word = suite substr(word, length(host) + 1)
            }
            named = named " " word
          }
          if (named == "") kept = 0
          lines[i] = "Suites:" named
        }
        text = text (i > 1 ? "\n" : "") lines[i]
      }
      if (kept) print text
    }' "$host_sources"
}
make_system() {
  local sources=$host_sources options=()
  if [ "$suite" != "$host_release" ]; then
    sources=$work/$suite.sources
    sources_for_suite >"$sources"
  fi
  [ "$suite" != sid ] || options+=(--aptopt='Acquire::Check-Valid-Until "false"')
  mmdebstrap --quiet --variant=minbase --include=git,ca-certificates "${options[@]}" "$suite" "$root" "$sources"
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
# gives; as_reader runs one as the one who follows the README, in their
# clone: the new user (newcomer), or root with --as-root. Root builds the
# package again in a clone of its own, so with --as-root in a second one.
login_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
user_path=/usr/local/bin:/usr/bin:/bin
root_clone=/root/total-resistance
if [ "$as_root" = 1 ]; then
  reader=root reader_home=/root reader_path=$login_path reader_clone=$root_clone
  root_clone=/root/again/total-resistance
else
  reader=newcomer reader_home=/home/newcomer reader_path=$user_path
  reader_clone=/home/newcomer/total-resistance
fi
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=$login_path \
    /bin/bash -c "cd $root_clone && $1"
}
# The command line that runs COMMAND as the reader, in reader_command.
# Usage: reader_command COMMAND [VARIABLE=VALUE...]
reader_command() {
  local command=$1
  shift
  reader_command=(chroot "$root" /usr/bin/env -i "HOME=$reader_home" TERM=dumb "PATH=$reader_path" "$@")
  [ "$reader" = root ] || reader_command+=(/usr/bin/setpriv --reuid="$reader" --regid="$reader" --init-groups)
  reader_command+=(/bin/bash -c "cd $reader_clone && $command")
}
as_reader() {
  reader_command "$1"
  "${reader_command[@]}"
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
  git clone --quiet --no-checkout "$PWD" "$root$root_clone"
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

# A command of the reader's, in their clone, starts the program in the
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
  # The reader's command line, DISPLAY=@DISPLAY@ in it made the server's.
  reader_command "$1" DISPLAY=@DISPLAY@
  FRESH_ROOT=$root COMMAND=$1 \
    tests/x11/with_xvfb.sh bash -c '
    source tests/x11/session.sh
    command=("${@/#DISPLAY=@DISPLAY@/DISPLAY=$DISPLAY}")
    "${command[@]}" >"$FRESH_ROOT/run.log" 2>&1 &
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
    expect_clean_end $pid' reader "${reader_command[@]}"
  umount "$x11"
  unset 'mounted[-1]'
}
start_command() { shows_its_window ./run.sh; }

# The README's install from source, as the reader in the tree that ./run.sh
# alone has built, before ./test.sh builds the rest: the install puts every
# piece in place, the installed program shows its window and ends, and the
# README's uninstall leaves no file of them. The commands are the README's
# block that installs with cmake, split at the command its comment names the
# uninstall.
from_source='^cmake --install '
uninstall='#.*uninstall'
app_id=io.github.vindrel.TotalResistance
installed_from_source() {
  local local_dir=$root$reader_home/.local before installed piece size missing=() left=()
  local pieces=(bin/total-resistance "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
    share/man/man1/total-resistance.1)
  for size in 16 32 48 64 128 256; do pieces+=("share/icons/hicolor/${size}x$size/apps/$app_id.png"); done
  before=$(files_under "$local_dir")
  logged "tests/package/readme_test.sh --block-with '$from_source' --leave-out '$uninstall' README.md" \
    '^\$|worked' as_reader
  installed=$(comm -13 <(echo "$before") <(files_under "$local_dir"))
  for piece in "${pieces[@]}"; do
    [ -f "$local_dir/$piece" ] || missing+=("$piece")
  done
  [ ${#missing[@]} -eq 0 ] || { printf 'not installed: ~/.local/%s\n' "${missing[@]}"; return 1; }
  echo "installed: ${#pieces[@]} files under ~/.local, the icons at 16 to 256 pixels among them"
  # shellcheck disable=SC2088 # the tilde is for the user's own shell
  shows_its_window '~/.local/bin/total-resistance'
  logged "tests/package/readme_test.sh --block-with '$from_source' --only '$uninstall' README.md" \
    '^\$|worked' as_reader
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
  git clone --quiet --no-checkout "$PWD" "$root$reader_clone"
  chroot "$root" chown -R newcomer:newcomer "$reader_clone"
  as_reader "git checkout --quiet $commit && git log -1 --oneline"
}
# With --as-root: root's clone for the README, beside the one it builds the
# package again in; nothing is added to the system.
add_root_clone() {
  git clone --quiet --no-checkout "$PWD" "$root$reader_clone"
  as_reader "git checkout --quiet $commit && git log -1 --oneline"
}

# Every command of the README, ./run.sh left out, in the tree ./run.sh has
# built: the test command among them adds the tests and rebuilds nothing of
# the calculator. With --no-style-check, the run of the checks of style is
# left out too (its tools are still installed, by the command that formats):
# CI runs them once, on its own machine, with the same tools from its Debian.
readme_as_the_reader() {
  local program=$root$reader_clone/build/app/total-resistance before left_out=
  before=$(stat -c %Y "$program")
  [ "$style_check" = 1 ] || left_out="--leave-out '^bash scripts/lint\.sh[[:space:]]*(#|\$)'"
  as_reader "tests/package/readme_test.sh $left_out README.md"
  [ "$(stat -c %Y "$program")" = "$before" ] || { echo "./test.sh built the calculator again"; return 1; }
}

# The whole test suite once more with no network but loopback, as Debian's
# build daemons run tests: the reader's command in a network namespace of its
# own, which root makes around it (unshare needs root), with loopback up and
# no other interface. It builds nothing and installs nothing: the README's
# commands have.
# shellcheck disable=SC2016
offline() { # COMMAND
  reader_command "$1"
  unshare --net -- bash -c 'set -e
    ip link set lo up
    [ "$(ip -o link show | wc -l)" -eq 1 ] || { echo "an interface beside loopback:"; ip -brief link show; exit 1; }
    echo "network: $(ip -brief address show)"
    exec "$@"' offline "${reader_command[@]}"
}
offline_suite() {
  logged ./test.sh '^network:|tests passed|tests failed|^Total Test time' offline
}

# The package the README's commands built, tested by the user who built it,
# in the tree that holds the tests' layout table.
packages=$reader_clone/build-package
package="$packages/total-resistance_*_amd64.deb"
package_test() {
  logged "bash tests/package/package_test.sh $package" '^package:|^ended' as_reader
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

if [ "$reader" = root ]; then who=root; else who="that user"; fi
step "make a minimal Debian $suite (mmdebstrap)" make_system
step "bind /proc, /sys, /dev and /dev/pts" bind_host
step "clone $(git rev-parse --short "$commit")" clone
if [ "$reader" = root ]; then
  step "a clone for root to follow the README in" add_root_clone
else
  step "a new user who may use sudo, with a clone" add_newcomer
fi
step "the start command as $who, until the window shows" growing start_command
step "install from source, its program, uninstall" growing installed_from_source
step "the README's commands, as $who" growing readme_as_the_reader
step "the test suite again, no network but loopback" offline_suite
step "the package test" package_test
step "the package again, as root in its own clone: the same bytes" package_again
step "apt install the package, then remove it" install_and_remove
step "the autopkgtest on the package" autopkgtest_command
if [ "$all" = 1 ]; then
  step "the sanitizer suite: ./test.sh sanitize" logged './test.sh sanitize' '^Installing:|tests passed'
  step "fuzzing, 10 s a target: scripts/fuzz.sh 10" logged 'bash scripts/fuzz.sh 10' '^Installing:|^fuzzing'
fi

echo
echo "fresh Debian $suite, commit $(git rev-parse --short "$commit"): every step passed"
printf '  %s\n' "${timings[@]}"
