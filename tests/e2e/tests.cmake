# End-to-end tests: the real program in a private virtual display. Every test_*.py beside this
# file is one test; it finds the program and the pictures folder in the environment.
find_package(Python3 COMPONENTS Interpreter)
set(poltrax_e2e_tools_found TRUE)
foreach(tool Xvfb openbox xdotool wmctrl xwd xwininfo xprop)
  find_program(POLTRAX_E2E_${tool} ${tool})
  if(NOT POLTRAX_E2E_${tool})
    set(poltrax_e2e_tools_found FALSE)
  endif()
endforeach()

if(TARGET poltrax AND POLTRAX_QT AND Python3_Interpreter_FOUND AND poltrax_e2e_tools_found)
  file(GLOB poltrax_e2e_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
  foreach(script ${poltrax_e2e_scripts})
    get_filename_component(stem ${script} NAME_WE)
    string(REGEX REPLACE "^test_" "" name ${stem})
    add_test(NAME e2e_${name} COMMAND ${Python3_EXECUTABLE} ${script}
             WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    set(environment "POLTRAX_PROGRAM=$<TARGET_FILE:poltrax>"
                    "POLTRAX_PICTURES=${PROJECT_SOURCE_DIR}/pictures"
                    "POLTRAX_E2E_SHOTS=${PROJECT_BINARY_DIR}")
    set_tests_properties(e2e_${name} PROPERTIES
      ENVIRONMENT "${environment}"
      TIMEOUT 240
      LABELS e2e)
  endforeach()
  # A minute of random use of the real window, always the same choices (scripts/soak.sh).
  add_test(NAME soak_60s COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/soak.sh 60 1)
  set_tests_properties(soak_60s PROPERTIES
    ENVIRONMENT "${environment}"
    TIMEOUT 300
    LABELS "e2e;soak")
else()
  message(STATUS "End-to-end tests left out: needs the poltrax program, Python 3, Xvfb, openbox, "
                 "xdotool, wmctrl, xwd, xwininfo and xprop")
endif()
