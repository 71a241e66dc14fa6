# The browser build: the site and its checks. Each skips (exit 77, with its reason) where
# Emscripten, node or Chromium is not installed; scripts/setup.sh installs them.
add_executable(web_value_table ${CMAKE_CURRENT_LIST_DIR}/value_table.cpp)
target_link_libraries(web_value_table PRIVATE poltrax_field)

set(web_root ${PROJECT_SOURCE_DIR})
add_test(NAME web_build COMMAND bash ${web_root}/scripts/build-web.sh --tests)
set_tests_properties(web_build PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77
                     FIXTURES_SETUP web_site LABELS web)

add_test(NAME web_node_checks
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/node_checks.sh $<TARGET_FILE:web_value_table>
                 ${web_root}/build-web)
set_tests_properties(web_node_checks PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
                     FIXTURES_REQUIRED web_site LABELS web)

if(TARGET poltrax)
  add_test(NAME web_page
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/page_test.sh $<TARGET_FILE:poltrax>
                   ${web_root}/build-web/site)
  set_tests_properties(web_page PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
                       FIXTURES_REQUIRED web_site LABELS web)
endif()
