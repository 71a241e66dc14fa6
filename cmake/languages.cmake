# The message catalogues: each po/LANG.po of the languages below is compiled with msgfmt into
# locale/LANG/LC_MESSAGES/poltrax.mo beside the built program, where it finds them, and
# installed under share/locale. A new language is one more name here and its po/LANG.po.
set(POLTRAX_LANGUAGES pl en uk)

find_program(POLTRAX_MSGFMT msgfmt REQUIRED)
set(poltrax_catalogues)
foreach(lang ${POLTRAX_LANGUAGES})
  set(po ${PROJECT_SOURCE_DIR}/po/${lang}.po)
  set(mo ${PROJECT_BINARY_DIR}/locale/${lang}/LC_MESSAGES/poltrax.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${POLTRAX_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${lang} catalogue")
  list(APPEND poltrax_catalogues ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(poltrax_catalogues ALL DEPENDS ${poltrax_catalogues})
add_dependencies(poltrax poltrax_catalogues)

# The installed program finds the catalogues relative to its own folder.
file(RELATIVE_PATH POLTRAX_LOCALE_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${CMAKE_INSTALL_LOCALEDIR})
target_compile_definitions(poltrax_base PRIVATE
  POLTRAX_LOCALE_FROM_PROGRAM="${POLTRAX_LOCALE_FROM_PROGRAM}")

# Regenerates po/poltrax.pot from the marked texts and merges it into every po/LANG.po.
add_custom_target(update-po COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/update-po.sh
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} USES_TERMINAL)
