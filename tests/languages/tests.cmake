# The program in each language: one run of tests_languages per language, chosen through the
# environment as a desktop chooses it, and one under the C locale, where the texts show their
# source. The catalogues are checked as CI requires: complete, nothing fuzzy, and the template
# holding every marked text.
add_executable(tests_languages ${CMAKE_CURRENT_LIST_DIR}/languages_test.cpp)
target_link_libraries(tests_languages PRIVATE poltrax_cli poltrax_test_support GTest::gtest)
target_compile_definitions(tests_languages PRIVATE POLTRAX_BINARY_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(tests_languages poltrax_catalogues)
foreach(case "C;LC_ALL=C;LANGUAGE=uk" "pl;LC_ALL=C.UTF-8;LANGUAGE=pl"
        "en;LC_ALL=C.UTF-8;LANGUAGE=en" "uk;LC_ALL=C.UTF-8;LANGUAGE=uk"
        "en_from_LANG;LANG=en_US.UTF-8;LC_ALL=;LC_MESSAGES=;LANGUAGE=")
  list(POP_FRONT case name)
  string(REGEX REPLACE "_from_LANG$" "" expect ${name})
  add_test(NAME languages_${name} COMMAND tests_languages)
  set_tests_properties(languages_${name} PROPERTIES ENVIRONMENT "${case};POLTRAX_EXPECT=${expect}")
endforeach()

find_program(POLTRAX_MSGFMT msgfmt REQUIRED)
add_test(NAME po_catalogues COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_catalogues.sh
         ${PROJECT_SOURCE_DIR}/po)
add_test(NAME po_template_current COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/update-po.sh --check)
