ombrel_bench(bench_log LIBS ombrel-settings ombrel-test-support)
