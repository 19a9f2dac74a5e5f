#!/usr/bin/env bash
# Starts the built standalone app on the current display, checks that it stays up, then quits it with SIGINT.
set -u
app="$1"
[ -x "$app" ] || { echo "standalone app not found: $app"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no display: run the suite under xvfb-run"; exit 1; }

home=$(mktemp -d)
HOME="$home" "$app" >"$home/app.log" 2>&1 &
pid=$!
sleep 5
if ! kill -0 "$pid" 2>/dev/null; then
    echo "the app exited early"; cat "$home/app.log"; rm -rf "$home"; exit 1
fi
kill -INT "$pid"
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    echo "the app did not quit on SIGINT"; kill -9 "$pid"; rm -rf "$home"; exit 1
fi
wait "$pid"; status=$?
rm -rf "$home"
[ "$status" -eq 0 ] || { echo "the app exited with status $status"; exit 1; }
echo "standalone started and quit cleanly"
