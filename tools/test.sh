#!/usr/bin/env bash
# Builds LIRA with its tests and runs the whole suite through CTest (windows under Xvfb).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

lira_install_missing "${LIRA_BUILD_PACKAGES[@]}" "${LIRA_TEST_PACKAGES[@]}"
lira_configure -DLIRA_BUILD_TESTS=ON -DLIRA_BUILD_BENCHMARKS=ON
cmake --build "$LIRA_BUILD" -j "$(lira_jobs)"

cd "$LIRA_BUILD"
xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j "$(lira_jobs)" -LE slow "$@"
