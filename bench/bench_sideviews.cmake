ombrel_bench(bench_sideviews LIBS ombrel-host ombrel-test-support nlohmann_json::nlohmann_json)
target_compile_definitions(bench_sideviews PRIVATE OMBREL_LIBRARY_PATH="$<TARGET_FILE:Ombrel>")
add_dependencies(bench_sideviews ombrel Ombrel)
