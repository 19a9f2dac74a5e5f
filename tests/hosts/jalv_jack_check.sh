#!/usr/bin/env bash
# Runs the built LV2 bundle in jalv on a private JACK dummy server (no real-time, its own server
# name), drives it with the probe client and tears everything down. Bounded in time.
set -u
bundle="$1"
probe="$2"
uri="https://qksonido.com/plugins/lira"
work=$(mktemp -d)
# One fixed name: JACK keeps a machine-wide table of eight server names and frees a dead server's
# entry only when a server of the same name starts, so a fresh name per run would fill the table
# after a few runs that ended badly ("Too many servers already active"). The test runs serially.
server="lira-test"
pids=()
cleanup() {
    exec 3>&- 2>/dev/null
    # Newest first, each given time to leave: jalv closes its JACK client before the server stops,
    # so the server can clean up its shared memory.
    local i pid
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do
        pid="${pids[i]}"
        kill "$pid" 2>/dev/null
        for _ in $(seq 1 25); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
        kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/lv2"
ln -s "$(cd "$bundle" && pwd)" "$work/lv2/LIRA.lv2"
export HOME="$work" LV2_PATH="$work/lv2:/usr/lib/lv2" JACK_DEFAULT_SERVER="$server" JACK_NO_AUDIO_RESERVATION=1

timeout 120 jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
if ! timeout 15 jack_wait -w >/dev/null 2>&1; then
    echo "the JACK dummy server did not start"; cat "$work/jackd.log"; exit 1
fi

# Each run loads a saved state as a user's session would hold it (jalv 1.6 offers no command-line
# setting for patch parameters). Commands reach jalv through a FIFO kept open.
start_jalv() {
    local state="$work/$1"
    mkdir "$state" && "$probe" "$2" "$state" || { echo "cannot write the state"; exit 1; }
    rm -f "$work/commands" && mkfifo "$work/commands"
    timeout 100 jalv -x -n lira -l "$state" "$uri" <"$work/commands" >"$work/jalv.log" 2>&1 &
    pids+=($!)
    exec 3>"$work/commands"
    for _ in $(seq 1 100); do
        jack_lsp 2>/dev/null | grep -q '^lira:audio_out_1$' && break
        sleep 0.2
    done
    if ! jack_lsp 2>/dev/null | grep -q '^lira:audio_out_1$'; then
        echo "jalv did not bring LIRA up"; cat "$work/jalv.log"; exit 1
    fi
}
stop_jalv() {
    exec 3>&-
    local pid="${pids[-1]}"
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 25); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -9 "$pid" 2>/dev/null
    unset 'pids[-1]'
    for _ in $(seq 1 25); do jack_lsp 2>/dev/null | grep -q '^lira:' || break; sleep 0.2; done
}

# MIDI harmony, harmonies only, the chord source's port left unconnected.
start_jalv midi --write-state
timeout 60 "$probe" lira
status=$?
[ "$status" -eq 0 ] || { echo "--- jalv log"; tail -20 "$work/jalv.log"; exit "$status"; }
stop_jalv

# Chord harmony following the chord source, a chord played into its port half-way through.
start_jalv chords --write-chord-state
timeout 60 "$probe" --chords lira
status=$?
[ "$status" -eq 0 ] || { echo "--- jalv log"; tail -20 "$work/jalv.log"; }
exit "$status"
