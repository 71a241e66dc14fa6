# The installed program: installs this build into a private prefix and runs it from a folder
# without pictures, as a desktop user's shell would.
if(TARGET poltrax)
  add_test(NAME cli_install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR}
                   ${CMAKE_CURRENT_LIST_DIR}/golden/window.png)
  set_tests_properties(cli_install PROPERTIES TIMEOUT 120 LABELS install)
endif()
