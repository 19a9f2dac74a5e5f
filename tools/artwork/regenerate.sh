#!/usr/bin/env bash
# Redraws resources/bg.jpg, cap.png and logo.png from the panel's layout constants.
# The next build of the plug-in embeds the new pictures.
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

[ -f "$LIRA_BUILD/CMakeCache.txt" ] || lira_configure
cmake --build "$LIRA_BUILD" --target lira_artwork -j "$(lira_jobs)"
"$LIRA_BUILD/tools/artwork/lira_artwork" "$LIRA_ROOT/resources"
