ombrel_bench(bench_services LIBS ombrel-addressbook ombrel-media ombrel-test-support)
