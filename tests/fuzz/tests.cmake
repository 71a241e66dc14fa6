# A short fuzz run of the GIF reader (its own clang build in build-fuzz/, see scripts/fuzz.sh).
add_test(NAME fuzz_gif_reader_30s COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh 30)
set_tests_properties(fuzz_gif_reader_30s PROPERTIES TIMEOUT 900)
