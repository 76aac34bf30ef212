ombrel_bench(bench_appearance LIBS ombrel-host ombrel-test-support)
target_compile_definitions(bench_appearance PRIVATE OMBREL_LIBRARY_PATH="$<TARGET_FILE:Ombrel>")
add_dependencies(bench_appearance ombrel Ombrel)
