#!/usr/bin/env bash
# Builds the two libFuzzer targets (state restore, preset file load) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder, then runs each for a bounded time.
# Not part of CI: the sanitised framework build alone takes a while.
#
#   tools/fuzz.sh [seconds per target, default 600] [target...]
#
# Findings land in $LIRA_FUZZ_BUILD/fuzz-findings/<target>/; the grown corpora in $LIRA_FUZZ_BUILD/fuzz-corpus/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LIRA_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(state_fuzzer preset_file_fuzzer)

source "$root/tools/common.sh"
lira_install_missing "${LIRA_BUILD_PACKAGES[@]}" clang-14

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DLIRA_BUILD_TESTS=OFF -DLIRA_BUILD_BENCHMARKS=OFF -DLIRA_BUILD_FUZZERS=ON "${launcher[@]}"
cmake --build "$build" -j "$(lira_jobs)" --target "${targets[@]/#/lira_}"

# The preset-file fuzzer keeps its HOME (and presets folder) in a temporary folder; keep that in the build.
export TMPDIR="$build/tmp"
mkdir -p "$TMPDIR"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

status=0
for target in "${targets[@]}"; do
    seeds="$root/fuzz/corpus/${target%_fuzzer}"
    corpus="$build/fuzz-corpus/$target"
    findings="$build/fuzz-findings/$target"
    mkdir -p "$corpus" "$findings"
    echo "== $target for $seconds s"
    rc=0
    "$build/fuzz/lira_$target" "$corpus" "$seeds" -dict="$root/fuzz/xml.dict" -max_total_time="$seconds" \
        -max_len=8192 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" \
        > "$build/fuzz-$target.log" 2>&1 || rc=$?
    grep -E '^#[0-9]+ +(INITED|DONE)|^stat::number_of_executed_units|ERROR|SUMMARY' "$build/fuzz-$target.log" || true
    [ "$rc" -eq 0 ] || { echo "$target stopped with status $rc; see $build/fuzz-$target.log"; status=1; }
done
exit $status
