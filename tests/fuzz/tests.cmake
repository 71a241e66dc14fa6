# Short fuzz runs of the readers of outside files (their own clang build in build-fuzz/, see
# scripts/fuzz.sh). They share that build folder, so they run one after the other.
add_test(NAME fuzz_gif_reader_30s COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh 30 gif)
add_test(NAME fuzz_charge_reader_30s COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh 30 charges)
set_tests_properties(fuzz_gif_reader_30s fuzz_charge_reader_30s PROPERTIES
  TIMEOUT 900 RESOURCE_LOCK build-fuzz)
