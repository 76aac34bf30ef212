ombrel_bench(bench_notes LIBS ombrel-notes ombrel-test-support)
