#!/usr/bin/env bash
# Builds the thread test with ThreadSanitizer in its own build folder (build-tsan), only it and what
# it links, and runs it; tools/test.sh runs it after the main suite. Every report fails the run.
# LIRA_THREADS_SECONDS sets how long the threads run (default 3).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

lira_install_missing "${LIRA_BUILD_PACKAGES[@]}" "${LIRA_TSAN_PACKAGES[@]}"
LIRA_BUILD="${LIRA_TSAN_BUILD:-$LIRA_ROOT/build-tsan}"
tsan=(-fsanitize=thread -fno-omit-frame-pointer -g)
lira_configure -DLIRA_BUILD_TESTS=ON -DLIRA_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS="${tsan[*]}" -DCMAKE_CXX_FLAGS="${tsan[*]}" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread
cmake --build "$LIRA_BUILD" --target lira_threads_tests -j "$(lira_jobs)"

export LIRA_THREADS_SECONDS="${LIRA_THREADS_SECONDS:-3}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
# Some kernels randomise mappings beyond what this TSan runtime accepts; run without randomisation.
exec setarch "$(uname -m)" -R "$LIRA_BUILD/tests/lira_threads_tests" "$@"
