#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started by a launcher with a startup id, as a desktop starts it from its
# entry (StartupNotify=true), the program must end the launch notice once its
# window shows, or the launcher's busy cursor would spin on. So it is whether
# the program reads the font configuration ahead of Qt or, with a platform
# theme plugin to be loaded (SETTING, as VARIABLE=VALUE), leaves that to Qt.
# Usage: startup_notification.sh PROGRAM STARTUPWATCH [SETTING]
set -euo pipefail
program=$1
watch=$2
settings=("${@:3}")

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

id="total-resistance-test-$$_TIME0"
exec 3< <("$watch" "$id" 10)
watcher=$!
read -r ready <&3
[ "$ready" = listening ] || fail "the watcher did not start"
start_program env DESKTOP_STARTUP_ID="$id" "${settings[@]}" "$program"
cat <&3
wait "$watcher" || fail "the launch of $id was not ended"
echo "launch ended"

main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
end_from_start "$main"
expect_clean_end "$program_pid"
