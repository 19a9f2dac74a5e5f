#include <benchmark/benchmark.h>

// The one entry point of lira_bench; every other bench/*.cpp only registers benchmarks.
BENCHMARK_MAIN();
