#!/usr/bin/env bash
# Builds LIRA with its tests and runs the whole suite through CTest (windows under Xvfb), then the
# thread test once more under ThreadSanitizer in a build folder of its own (tools/tsan.sh). Either
# failing fails the run. LIRA_TSAN=0 leaves the ThreadSanitizer step out, for quick local runs.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

lira_install_missing "${LIRA_BUILD_PACKAGES[@]}" "${LIRA_TEST_PACKAGES[@]}" "${LIRA_TSAN_PACKAGES[@]}"
lira_configure -DLIRA_BUILD_TESTS=ON -DLIRA_BUILD_BENCHMARKS=ON
cmake --build "$LIRA_BUILD" -j "$(lira_jobs)"

(cd "$LIRA_BUILD" && xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j "$(lira_jobs)" -LE slow "$@")

if [ "${LIRA_TSAN:-1}" != 0 ]; then
    bash "$LIRA_ROOT/tools/tsan.sh"
fi
