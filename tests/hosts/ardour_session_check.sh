#!/usr/bin/env bash
# LIRA inside headless Ardour 7 (dummy backend), once as LV2 and once as VST3. A session with LIRA
# on a track gets a user's settings, is rendered in place, saved and exported; reloaded, rendered,
# saved again and exported again: renders and exports must sound the same (same notes at the same
# levels; LIRA places its grains from the moment the host last restarted it, and when Ardour does
# that varies a little, so samples need not match), an export of the session before the settings
# must sound different, and the two builds must sound alike. Everything lives in a temporary home,
# removed at the end.
set -u
lv2_bundle="$1"
vst3_bundle="$2"
compare="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME/.lv2" "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7/scripts"
ln -s "$(cd "$lv2_bundle" && pwd)" "$HOME/.lv2/LIRA.lv2"
ln -s "$(cd "$vst3_bundle" && pwd)" "$HOME/.vst3/LIRA.vst3"
export LV2_PATH="$HOME/.lv2:/usr/lib/lv2"
cp "$here/ardour/config" "$XDG_CONFIG_HOME/ardour7/config"
cp "$here/ardour/singer.lua" "$XDG_CONFIG_HOME/ardour7/scripts/lira_test_singer.lua"

fail() { echo "FAILED: $*"; exit 1; }

# Headless Ardour only loads VST3 plug-ins its scanner has indexed.
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 /usr/lib/ardour7/ardour-vst3-scanner -q "$HOME/.vst3/LIRA.vst3" \
    || fail "Ardour's VST3 scanner rejected the bundle"

ardour_lua() { # mode folder format
    timeout 180 ardour7-lua "$here/ardour/session.lua" "$@" >"$2/$1.log" 2>&1
    grep -q "^session check done" "$2/$1.log" || { grep -v "MIDI buffer" "$2/$1.log" | tail -20; fail "ardour7-lua $1 ($3)"; }
}

# Ardour 7.3's exporter now and then deadlocks while starting or aborts at the end, with or without
# LIRA in the session (seen in about one export in fifteen here); a healthy export of this session
# takes a few seconds, so a stuck or failed one is retried.
ardour_export() { # folder snapshot output
    local attempt
    for attempt in 1 2 3 4; do
        rm -f "$1/$3"
        timeout 45 ardour7-export -b float -o "$1/$3" "$1/session" "$2" >"$1/export-$3.log" 2>&1 && [ -s "$1/$3" ] && return 0
        echo "ardour7-export $2 -> $3: attempt $attempt did not finish, retrying"
    done
    grep -v "MIDI buffer" "$1/export-$3.log" | tail -20
    fail "ardour7-export $2 -> $3"
}

for format in LV2 VST3; do
    run="$work/$format"
    mkdir -p "$run"
    echo "== $format"
    ardour_lua create "$run" "$format"
    ardour_export "$run" defaults defaults.wav
    ardour_export "$run" lira first.wav
    ardour_lua resave "$run" "$format"
    ardour_export "$run" lira second.wav

    renders=$(echo "$run"/session/interchange/*/audiofiles)
    for side in L R; do
        echo "-- rendered in the session twice, Ardour restarting LIRA in between ($side)"
        "$compare" alike "$renders/live%$side.wav" "$renders/live-again%$side.wav" 6 \
            || fail "$format renders in one session differ"
        echo "-- rendered before saving and after reloading ($side)"
        "$compare" alike "$renders/live%$side.wav" "$renders/reloaded%$side.wav" 6 \
            || fail "$format render changed after reload"
    done
    echo "-- the export has sound on both channels"
    "$compare" audible "$run/first.wav" -40 || fail "$format export is silent or broken"
    echo "-- reloaded, saved again and exported again"
    "$compare" alike "$run/first.wav" "$run/second.wav" 6 || fail "$format export changed after reload"
    echo "-- the settings are in the export (against the export before them)"
    "$compare" unlike "$run/defaults.wav" "$run/first.wav" 15 || fail "$format export ignores the settings"
done
echo "== the LV2 and VST3 builds in the same session"
"$compare" alike "$work/LV2/first.wav" "$work/VST3/first.wav" 6 || fail "LV2 and VST3 exports differ"
echo "Ardour check passed"
