ombrel_bench(bench_restart LIBS ombrel-host ombrel-render ombrel-test-support nlohmann_json::nlohmann_json)
target_sources(bench_restart PRIVATE ${PROJECT_SOURCE_DIR}/sim/Launchd.cpp)
target_compile_definitions(bench_restart PRIVATE OMBREL_LIBRARY_PATH="$<TARGET_FILE:Ombrel>")
add_dependencies(bench_restart ombrel Ombrel)
