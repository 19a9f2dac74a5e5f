#!/usr/bin/env bash
# The standalone app keeps its settings whatever ends it: a change made in the window is in the
# settings file a few seconds later, so a SIGKILL loses nothing, and every orderly quit (SIGTERM,
# SIGINT, the close button) saves at once. Each scenario is its own CTest entry.
#   standalone_settings.sh APP parameter|preset|compare|quit-term|quit-int|quit-close
set -u
app="$1"
scenario="$2"
source "$(dirname "${BASH_SOURCE[0]}")/standalone_driver.sh"
lira_require_display

# The app saves 3 s after the last change; this leaves it a second to spare.
settle() { sleep 4; }

# Starts the app again on the saved file and quits it with SIGTERM: what it saves on the way out is
# what it restored, so a value that survives this was really loaded.
restart_and_quit() {
    lira_app_start
    kill -TERM "$app_pid"
    lira_app_wait_exit
}

case "$scenario" in
    parameter)
        lira_app_start
        lira_app_click $(lira_mode_tab 2)
        settle
        lira_expect "mode saved while running" 2.0 "$(lira_settings_value param mode)"
        lira_app_kill
        restart_and_quit
        lira_expect "mode after a SIGKILL and a restart" 2.0 "$(lira_settings_value param mode)"
        ;;
    preset)
        lira_app_start
        lira_app_click $lira_next_preset
        settle
        lira_app_kill
        lira_expect "preset after a SIGKILL" "Lira gospel" "$(lira_settings_value preset)"
        restart_and_quit
        lira_expect "preset after a restart" "Lira gospel" "$(lira_settings_value preset)"
        ;;
    compare)
        # B starts as a copy of A; MIDI mode in B is saved, then switching back to A (scale mode)
        # must be saved too, by the switch alone.
        lira_app_start
        lira_app_click $lira_compare_button
        lira_app_click $(lira_mode_tab 1)
        settle
        lira_expect "mode in B" 1.0 "$(lira_settings_value param mode)"
        lira_app_click $lira_compare_button
        settle
        lira_app_kill
        lira_expect "mode after switching back to A and a SIGKILL" 0.0 "$(lira_settings_value param mode)"
        ;;
    quit-term | quit-int | quit-close)
        # The quit comes well inside the 3 s quiet time, so only the save on quit can have written it.
        lira_app_start
        lira_app_click $(lira_mode_tab 2)
        case "$scenario" in
            quit-term) kill -TERM "$app_pid" ;;
            quit-int) kill -INT "$app_pid" ;;
            quit-close) lira_app_close_button ;;
        esac
        lira_app_wait_exit
        lira_expect "mode saved on quit" 2.0 "$(lira_settings_value param mode)"
        ;;
    *)
        lira_fail "unknown scenario: $scenario"
        ;;
esac

ls -A "$lira_home/.config" | grep -v '^LIRA.settings$' && lira_fail "files left beside the settings file"
echo "standalone $scenario: settings kept"
