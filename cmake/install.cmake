# Installation: the program, stripped, with its pictures, the desktop entry and the icon made
# from the program's own icon resource.
#
#   <prefix>/bin/poltrax                          the program
#   <prefix>/share/poltrax/g001.gif .. g014.gif   the panel pictures
#   <prefix>/share/poltrax/examples/*.pxs         the example scenes of Plik -> Przyklady
#   <prefix>/share/locale/LANG/LC_MESSAGES/poltrax.mo   the message catalogues (languages.cmake)
#   <prefix>/share/applications/poltrax.desktop
#   <prefix>/share/mime/packages/poltrax.xml     the charge files' type, *.ped
#   <prefix>/share/icons/hicolor/{16x16,..,256x256}/apps/poltrax.png, scalable/apps/poltrax.svg

include(GNUInstallDirs)

# The desktop's icon, drawn from its shapes at the sizes an icon theme asks for and as a
# scalable picture.
add_library(poltrax_icon_art STATIC ${PROJECT_SOURCE_DIR}/packaging/icon_art.cpp)
target_include_directories(poltrax_icon_art PUBLIC ${PROJECT_SOURCE_DIR}/packaging)
add_executable(poltrax_icon ${PROJECT_SOURCE_DIR}/packaging/icon_png.cpp)
target_link_libraries(poltrax_icon PRIVATE poltrax_icon_art PkgConfig::LIBPNG)
set_target_properties(poltrax_icon PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
set(poltrax_icon_files)
foreach(side 16 32 48 64 128 256)
  set(icon_file ${PROJECT_BINARY_DIR}/icons/${side}x${side}/poltrax.png)
  add_custom_command(OUTPUT ${icon_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${side}x${side}
    COMMAND poltrax_icon ${icon_file} ${side}
    DEPENDS poltrax_icon
    COMMENT "Drawing the ${side} x ${side} icon")
  list(APPEND poltrax_icon_files ${icon_file})
  install(FILES ${icon_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
endforeach()
set(icon_file ${PROJECT_BINARY_DIR}/icons/scalable/poltrax.svg)
add_custom_command(OUTPUT ${icon_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/scalable
  COMMAND poltrax_icon ${icon_file}
  DEPENDS poltrax_icon
  COMMENT "Writing the scalable icon")
list(APPEND poltrax_icon_files ${icon_file})
install(FILES ${icon_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
add_custom_target(poltrax_icons ALL DEPENDS ${poltrax_icon_files})

# The program finds the pictures relative to its own folder (POLTRAX_DATA_FROM_PROGRAM), so
# the installed tree can be moved or staged. It keeps the folder it was started in, where its
# file dialogs open and the command line writes.
install(TARGETS poltrax RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Installed without its debug information, whether or not the install is asked to strip: the
# build keeps it for the developer, a user has no use for it.
if(CMAKE_STRIP)
  install(CODE "
    set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/poltrax\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${program}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"could not strip \${program}\")
    endif()
  ")
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/poltrax/examples
        FILES_MATCHING PATTERN "*.pxs")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/pictures/ DESTINATION ${CMAKE_INSTALL_DATADIR}/poltrax
        FILES_MATCHING PATTERN "g[0-9][0-9][0-9].gif")

# The desktop entry names the program by its full installed path, since the prefix's bin
# folder need not be on the desktop's PATH. The prefix is the one given at install time.
install(CODE "
  set(program \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/poltrax\")
  set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  file(READ \"${PROJECT_SOURCE_DIR}/packaging/poltrax.desktop\" entry)
  string(REGEX REPLACE \"\\nExec=[^\\n]*\" \"\\nExec=\${program} %f\" entry \"\${entry}\")
  string(REGEX REPLACE \"\\nTryExec=[^\\n]*\" \"\\nTryExec=\${program}\" entry \"\${entry}\")
  message(STATUS \"Installing: \${folder}/poltrax.desktop\")
  file(MAKE_DIRECTORY \"\${folder}\")
  file(WRITE \"\${folder}/poltrax.desktop\" \"\${entry}\")
  # Listed with the other installed files, so that the manifest removes it too.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${folder}/poltrax.desktop\")
")

# The charge files' type, so that a file manager opens a *.ped with the program. A distribution's
# package brings the desktop's MIME database up to date itself; after a plain install,
# update-mime-database does (README).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/poltrax-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME poltrax.xml)
