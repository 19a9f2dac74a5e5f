#!/usr/bin/env bash
# Builds the LIRA standalone app and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

lira_install_missing "${LIRA_BUILD_PACKAGES[@]}"
lira_configure -DLIRA_BUILD_TESTS=OFF -DLIRA_BUILD_BENCHMARKS=OFF
cmake --build "$LIRA_BUILD" --target LIRA_Standalone -j "$(lira_jobs)"

app="$LIRA_BUILD/LIRA_artefacts/Release/Standalone/LIRA"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo
    echo "LIRA is built ($app) but there is no display to show it on (DISPLAY is not set)."
    echo "Start it from a desktop session, or try it headless with: xvfb-run -a \"$app\""
    exit 1
fi
exec "$app"
