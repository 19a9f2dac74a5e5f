#!/usr/bin/env bash
# Starts the built standalone app on the current display, checks that it stays up, then quits it with SIGINT.
set -u
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/standalone_driver.sh"
lira_require_display

lira_app_start
sleep 4
kill -0 "$app_pid" 2>/dev/null || lira_fail "the app exited early"
kill -INT "$app_pid"
lira_app_wait_exit
echo "standalone started and quit cleanly"
