# Both tests below in the texts' own languages, whatever the developer's.
set(poltrax_source_texts "LC_ALL=C.UTF-8" "LANGUAGE=")

# The installed program: installs this build into a private prefix and runs it from a folder
# without pictures, as a desktop user's shell would.
if(TARGET poltrax)
  add_test(NAME cli_install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR}
                   ${CMAKE_CURRENT_LIST_DIR}/golden/window.png)
  set_tests_properties(cli_install PROPERTIES TIMEOUT 120 LABELS install
                       ENVIRONMENT "${poltrax_source_texts}")
endif()

# The window program without any display to open its window on.
if(TARGET poltrax AND POLTRAX_QT)
  add_test(NAME program_without_display
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/no_display_test.sh $<TARGET_FILE:poltrax>)
  set_tests_properties(program_without_display PROPERTIES TIMEOUT 60
                       ENVIRONMENT "${poltrax_source_texts}")
endif()
