#!/usr/bin/env bash
# What the open editor costs, measured from outside: runs the built standalone app under Xvfb with its editor open
# and reports the processor time it used (utime + stime from /proc/PID/stat) in % of one core, per window scale,
# repeated to show the spread on a shared machine. The editor draws with the software renderer (gpu.txt = 0) unless
# --gpu 1 is given. Nothing is sung, or with --sing a sung phrase reaches the app through a JACK server with the dummy
# backend (no sound card needed) and all four voices are on. Not run by CI.
#
#   tools/measure/editor_cpu.sh [--app PATH] [--seconds 20] [--repeats 3] [--scales "0.8 1.5"] [--gpu 0|1] [--sing]
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

app="$LIRA_BUILD/LIRA_artefacts/Release/Standalone/LIRA"
seconds=20
repeats=3
scales="0.8 1.5"
gpu=0
sing=0
while [ $# -gt 0 ]; do
    case "$1" in
        --app) app="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --repeats) repeats="$2"; shift 2 ;;
        --scales) scales="$2"; shift 2 ;;
        --gpu) gpu="$2"; shift 2 ;;
        --sing) sing=1; shift ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

# Everything below runs on a display of its own.
if [ -z "${LIRA_EDITOR_CPU_DISPLAY:-}" ]; then
    lira_install_missing xvfb xauth
    [ $sing -eq 0 ] || lira_install_missing jackd2
    [ -f "$LIRA_BUILD/CMakeCache.txt" ] || lira_configure
    helpers=(lira_editor_settings)
    [ $sing -eq 0 ] || helpers+=(lira_jack_singer)
    cmake --build "$LIRA_BUILD" --target "${helpers[@]}" -j "$(lira_jobs)" >/dev/null
    [ -x "$app" ] || { echo "standalone app not found: $app (build LIRA_Standalone)" >&2; exit 1; }
    exec xvfb-run -a -s "-screen 0 2560x1600x24" env LIRA_EDITOR_CPU_DISPLAY=1 "$0" --app "$app" --seconds "$seconds" \
        --repeats "$repeats" --scales "$scales" --gpu "$gpu" $([ $sing -eq 1 ] && echo --sing)
fi

ticks_per_second=$(getconf CLK_TCK)
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -INT "$pid" 2>/dev/null || true; done
    sleep 1
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# utime + stime of a process, or of one of its threads, in clock ticks (fields 14 and 15 of its stat; the name in
# parentheses may hold spaces).
cpu_ticks() { sed 's/.*) //' "$1" | awk '{ print $12 + $13 }'; }

if [ $sing -eq 1 ]; then
    export JACK_DEFAULT_SERVER="lira-measure-$$" JACK_NO_AUDIO_RESERVATION=1
    jackd --no-realtime -d dummy -r 48000 -p 1024 -C 1 -P 2 >"$work/jackd.log" 2>&1 &
    pids+=($!)
    sleep 2
fi

# One run: prints the app's CPU % of one core over the measured seconds, whole process and message thread (the
# editor's own work: ticks, painting and the window system; the rest is the audio engine and the framework's threads).
measure_once() {
    local scale="$1" home="$work/home-$RANDOM"
    local folder="$home/Documents/QK-SONIDO/LIRA"
    mkdir -p "$folder" "$home/.config"
    printf '%.3f' "$scale" >"$folder/size.txt"
    printf '%s' "$gpu" >"$folder/gpu.txt"
    "$LIRA_BUILD/tools/measure/lira_editor_settings" "$home/.config/LIRA.settings" $([ $sing -eq 1 ] && echo --jack)

    HOME="$home" "$app" >"$home/app.log" 2>&1 &
    local app_pid=$!
    pids+=($app_pid)
    local singer_pid=""
    if [ $sing -eq 1 ]; then
        "$LIRA_BUILD/tools/measure/lira_jack_singer" LIRA:in_1 >"$home/singer.log" 2>&1 &
        singer_pid=$!
        pids+=($singer_pid)
    fi
    sleep 5   # start-up and the first full frames are not part of the measurement
    kill -0 "$app_pid" 2>/dev/null || { echo "the app exited early" >&2; cat "$home/app.log" >&2; exit 1; }
    local before after message_before message_after
    before=$(cpu_ticks "/proc/$app_pid/stat")
    message_before=$(cpu_ticks "/proc/$app_pid/task/$app_pid/stat")
    sleep "$seconds"
    after=$(cpu_ticks "/proc/$app_pid/stat")
    message_after=$(cpu_ticks "/proc/$app_pid/task/$app_pid/stat")
    [ -z "$singer_pid" ] || kill -INT "$singer_pid" 2>/dev/null || true
    kill -INT "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    [ -z "$singer_pid" ] || wait "$singer_pid" 2>/dev/null || true
    if [ -n "$singer_pid" ] && grep -q "could not" "$home/singer.log"; then
        echo "the singer did not reach the app:" >&2
        cat "$home/singer.log" >&2
    fi
    awk -v t="$((after - before))" -v m="$((message_after - message_before))" -v hz="$ticks_per_second" -v s="$seconds" \
        'BEGIN { printf "%.1f %.1f\n", 100 * t / hz / s, 100 * m / hz / s }'
}

renderer=$([ "$gpu" = 1 ] && echo "OpenGL setting on" || echo "software renderer")
input=$([ $sing -eq 1 ] && echo "sung phrase, four voices (JACK dummy backend)" || echo "nothing sung")
echo "Editor open ${seconds} s, $renderer, $input; CPU % of one core, $repeats runs"
# min, median and max of numbers given one a line
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "%5.1f %6.1f %5.1f", v[1], (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'; }

printf "%-6s | %-17s | %-17s | %s\n" "" "whole app" "message thread" ""
printf "%-6s | %5s %6s %5s | %5s %6s %5s | %s\n" "scale" "min" "median" "max" "min" "median" "max" "runs (app/message)"
for scale in $scales; do
    apps=()
    messages=()
    runs=""
    for _ in $(seq 1 "$repeats"); do
        read -r whole message < <(measure_once "$scale")
        apps+=("$whole")
        messages+=("$message")
        runs="$runs $whole/$message"
    done
    printf "%-6s | %s | %s |%s\n" "$scale" "$(printf '%s\n' "${apps[@]}" | spread)" "$(printf '%s\n' "${messages[@]}" | spread)" "$runs"
done
