# The browser's build (Emscripten): the program on the web host, with its fonts and pictures
# packed beside it, and, when asked for, the checks that run under node.
option(POLTRAX_WEB_THREADS "Threads and shared memory (a cross-origin isolated page)" OFF)
option(POLTRAX_WEB_TESTS "Build the field tests and the value table for node" OFF)

poltrax_library(poltrax_host_web src/platform/host/web poltrax_owl)
# The cursors' two planes, as the desktop host makes them.
target_sources(poltrax_host_web PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/host/qt/cursor_picture.cpp)
# main() lives in the library's folder but belongs to the program alone.
get_target_property(web_sources poltrax_host_web SOURCES)
list(FILTER web_sources EXCLUDE REGEX "web_main\\.cpp$")
set_property(TARGET poltrax_host_web PROPERTY SOURCES ${web_sources})

add_executable(poltrax ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/host/web/web_main.cpp)
target_link_libraries(poltrax PRIVATE poltrax_app poltrax_host_web)

set(web_fonts
  /usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_link
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sENVIRONMENT=web,worker
  -sTOTAL_STACK=1MB
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/host/web/bridge.js")
foreach(font ${web_fonts})
  get_filename_component(name ${font} NAME)
  list(APPEND web_link "SHELL:--preload-file ${font}@/fonts/${name}")
endforeach()
# The panel pictures in the program's working folder, where it reads them first.
foreach(k RANGE 1 13)
  if(k LESS 10)
    set(name g00${k}.gif)
  else()
    set(name g0${k}.gif)
  endif()
  list(APPEND web_link "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/pictures/${name}@/${name}")
endforeach()
# The message catalogues, compiled as the desktop's are and packed under /locale.
find_program(POLTRAX_MSGFMT msgfmt REQUIRED)
set(web_catalogues)
foreach(lang pl en uk)
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/poltrax.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${POLTRAX_MSGFMT} --check -o ${mo} ${CMAKE_CURRENT_SOURCE_DIR}/po/${lang}.po
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/${lang}.po)
  list(APPEND web_catalogues ${mo})
endforeach()
add_custom_target(web_catalogues DEPENDS ${web_catalogues})
add_dependencies(poltrax web_catalogues)
list(APPEND web_link "SHELL:--preload-file ${CMAKE_BINARY_DIR}/locale@/locale")
set_property(TARGET poltrax APPEND PROPERTY LINK_DEPENDS ${web_catalogues})

if(POLTRAX_WEB_THREADS)
  # The program's thread blocks for input; the worker pool's threads are made before it starts
  # (a thread made later would need the page's thread to answer first).
  list(APPEND web_link -pthread -sPROXY_TO_PTHREAD
       -sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency -sINITIAL_MEMORY=512MB)
else()
  # One thread in a worker of its own, which waits for input by returning to the worker's
  # event loop.
  # Only the functions that can be on the stack while it waits (the loop, the window
  # procedures and handlers, the boxes and dialogs, the host) are made able to wait: the rest,
  # the field computations and the drawing among them, run at full speed.
  list(APPEND web_link -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
       -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB
       -sASYNCIFY_ONLY=@${CMAKE_CURRENT_SOURCE_DIR}/src/platform/host/web/asyncify-only.txt)
  set_property(TARGET poltrax APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/host/web/asyncify-only.txt)
endif()
target_link_options(poltrax PRIVATE ${web_link})
set_property(TARGET poltrax APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/host/web/bridge.js)

if(POLTRAX_WEB_TESTS)
  include(${CMAKE_CURRENT_SOURCE_DIR}/tests/web/node.cmake)
endif()
