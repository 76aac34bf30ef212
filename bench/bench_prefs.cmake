ombrel_bench(bench_prefs LIBS ombrel-settings-app ombrel-test-support)
target_compile_definitions(bench_prefs PRIVATE OMBREL_LIBRARY_PATH="$<TARGET_FILE:Ombrel>")
add_dependencies(bench_prefs ombrel Ombrel OmbrelPrefs)
