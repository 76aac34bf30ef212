ombrel_bench(bench_gestures LIBS ombrel-host ombrel-test-support)
target_compile_definitions(bench_gestures PRIVATE OMBREL_LIBRARY_PATH="$<TARGET_FILE:Ombrel>")
add_dependencies(bench_gestures ombrel Ombrel)
