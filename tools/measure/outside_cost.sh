#!/usr/bin/env bash
# What four harmonies cost as whole processes, measured from outside: lira-render with four voices
# against four soundtouch runs (soundstretch -pitch=N, one per shift) on the same sung input, each
# timed with /usr/bin/time (user + sys CPU). File reading and writing count on both sides.
# Not run by CI; builds lira-render and the input generator if needed.
#
#   tools/measure/outside_cost.sh [SECONDS]     (default 300)
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

seconds="${1:-300}"
# Voice 1 sings the highest held note, so the shifts run from the top down.
shifts=(7 3 -5 -12)

lira_install_missing soundstretch time
[ -f "$LIRA_BUILD/CMakeCache.txt" ] || lira_configure
cmake --build "$LIRA_BUILD" --target lira-render lira_sung_input -j "$(lira_jobs)" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$LIRA_BUILD/tools/measure/lira_sung_input" "$seconds" "$work/sung.wav" "$work/held.mid" "${shifts[@]}"

# Prints the CPU seconds (user + sys) a command took; its own output goes to NAME.log.
cpu_seconds() {
    local name="$1"
    shift
    if ! /usr/bin/time -f "%U %S" -o "$work/$name.time" "$@" >"$work/$name.log" 2>&1; then
        echo "failed: $*" >&2
        cat "$work/$name.log" >&2
        exit 1
    fi
    awk '{ printf "%.2f", $1 + $2 }' "$work/$name.time"
}

voice_settings=(--set mode=MIDI --set outmode=0 --set dbl=0)
for k in 0 1 2 3; do
    voice_settings+=(--set "v${k}_on=1" --set "v${k}_hum=0")
done
lira=$(cpu_seconds lira "$LIRA_BUILD/lira-render" "$work/sung.wav" "$work/lira.wav" --midi "$work/held.mid" "${voice_settings[@]}")

soundtouch_cpus=()
for semitones in "${shifts[@]}"; do
    cpu=$(cpu_seconds "soundstretch$semitones" soundstretch "$work/sung.wav" "$work/soundstretch$semitones.wav" "-pitch=$semitones")
    soundtouch_cpus+=("$cpu")
done

awk -v seconds="$seconds" -v lira="$lira" -v shifts="${shifts[*]}" -v cpus="${soundtouch_cpus[*]}" 'BEGIN {
    n = split (shifts, shift, " ")
    split (cpus, cpu, " ")
    for (k = 1; k <= n; ++k)
        soundtouch += cpu[k]
    printf "Input: %s s of sung phrase, 48 kHz mono; harmonies at %s semitones\n", seconds, shifts
    printf "%-28s %8s %10s\n", "", "CPU s", "x realtime"
    printf "%-28s %8.2f %10.1f\n", "LIRA (lira-render)", lira, seconds / lira
    printf "%-28s %8.2f %10.1f\n", "SoundTouch (4 soundstretch)", soundtouch, seconds / soundtouch
    for (k = 1; k <= n; ++k)
        printf "  %-26s %8.2f %10.1f\n", "soundstretch -pitch=" shift[k], cpu[k], seconds / cpu[k]
    printf "%-28s %8.2f\n", "ratio SoundTouch / LIRA", soundtouch / lira
}'
