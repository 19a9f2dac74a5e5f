# Sourced by the standalone app's tests: starts the built app in a private HOME on the current
# display, clicks its panel with real X11 input (xdotool) and ends it by a signal or its close button.
# Expects $app to be the app's path. A test that clicks needs a display no other window shares.

lira_home=$(mktemp -d)
lira_settings="$lira_home/.config/LIRA.settings"
trap 'lira_app_kill; rm -rf "$lira_home"' EXIT

lira_fail() { echo "FAIL: $*"; [ -f "$lira_home/app.log" ] && tail -n 20 "$lira_home/app.log"; exit 1; }

lira_require_display() {
    [ -x "$app" ] || lira_fail "standalone app not found: $app"
    [ -n "${DISPLAY:-}" ] || lira_fail "no display: run the suite under xvfb-run"
}

# Starts the app and waits for its window; sets app_pid and app_window.
lira_app_start() {
    HOME="$lira_home" "$app" >>"$lira_home/app.log" 2>&1 &
    app_pid=$!
    app_window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
    [ -n "$app_window" ] || lira_fail "the app showed no window"
    sleep 1 # the editor's first layout and paint
}

# Clicks a point of the panel given in its 1600 x 1000 design units. In a fresh home the editor
# opens at the default scale 0.8 (1280 x 800), framed by an even border left, right and below.
lira_app_click() {
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$app_window" | grep -E '^(WIDTH|HEIGHT)=')"
    local border=$(( (WIDTH - 1280) / 2 ))
    local top=$(( HEIGHT - border - 800 ))
    local x y
    x=$(awk -v d="$1" -v b="$border" 'BEGIN { printf "%d", b + d * 0.8 }')
    y=$(awk -v d="$2" -v t="$top" 'BEGIN { printf "%d", t + d * 0.8 }')
    xdotool mousemove --window "$app_window" "$x" "$y" click 1
    sleep 0.3
}

# Panel points, in design units.
lira_mode_tab() { echo "$(( 611 + 79 * $1 )) 223"; } # ESCALA, MIDI, ACORDES
lira_next_preset="1119 65"
lira_compare_button="1345 60"

# Closes the window with its own close button (top right of the framework's title bar).
lira_app_close_button() {
    local WIDTH
    eval "$(xdotool getwindowgeometry --shell "$app_window" | grep -E '^WIDTH=')"
    xdotool mousemove --window "$app_window" $(( WIDTH - 18 )) 16 click 1
}

# Waits up to 10 s for the app to end; fails if it does not or ends with an error status.
lira_app_wait_exit() {
    for _ in $(seq 1 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$app_pid" 2>/dev/null && lira_fail "the app did not quit"
    wait "$app_pid"; local status=$?
    app_pid=
    [ "$status" -eq 0 ] || lira_fail "the app exited with status $status"
}

lira_app_kill() {
    [ -n "${app_pid:-}" ] || return 0
    kill -9 "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=
}

# Prints a value of the saved settings (see settings_value.py), or nothing if the file is missing or broken.
lira_settings_value() { "$(dirname "${BASH_SOURCE[0]}")/settings_value.py" "$lira_settings" "$@"; }

# lira_expect WHAT EXPECTED VALUE
lira_expect() { [ "$3" = "$2" ] || lira_fail "$1: expected '$2', found '$3'"; }
