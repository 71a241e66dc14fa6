# The browser build's checks under node: the field tests and the value table, compared with
# the desktop build's by tests/web/tests.cmake. GoogleTest comes from Debian's sources.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(NOT POLTRAX_WEB_THREADS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(web_node_link -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
if(POLTRAX_WEB_THREADS)
  # Every thread a test's worker pool may start, made before main runs.
  set(web_node_link -sENVIRONMENT=node,worker -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=512MB
      -sPTHREAD_POOL_SIZE=9)
endif()

add_executable(web_value_table ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/value_table.cpp)
target_link_libraries(web_value_table PRIVATE poltrax_field)
target_link_options(web_value_table PRIVATE ${web_node_link})

if(POLTRAX_WEB_THREADS)
  file(GLOB field_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/field/*.cpp)
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/test_support)
  add_executable(tests_field ${field_tests})
  target_link_libraries(tests_field PRIVATE poltrax_field poltrax_test_support gtest gmock
                        gtest_main)
  target_compile_definitions(tests_field PRIVATE
    POLTRAX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" POLTRAX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_options(tests_field PRIVATE ${web_node_link})
endif()
