# SPDX-License-Identifier: GPL-3.0-or-later
# The game's texts in other languages: po/<language>.po for each language of po/LINGUAS, built by
# msgfmt into share/locale/<language>/LC_MESSAGES/hennix.mo of the build tree (where the game
# finds them from build/src/) and installed to the same place under the prefix. The menu entry and
# the software centres' description take their translations from the same files.
# scripts/update-po remakes po/hennix.pot from the sources and merges it into every .po; the build
# never runs it.
find_program(MSGFMT msgfmt REQUIRED)

file(STRINGS ${PROJECT_SOURCE_DIR}/po/LINGUAS HENNIX_LANGUAGES REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" HENNIX_LANGUAGES "${HENNIX_LANGUAGES}")
set(HENNIX_LOCALE_BUILD_DIR ${CMAKE_BINARY_DIR}/share/locale)

set(catalogues)
foreach(language IN LISTS HENNIX_LANGUAGES)
  set(po ${PROJECT_SOURCE_DIR}/po/${language}.po)
  set(mo ${HENNIX_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES/hennix.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HENNIX_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES
    COMMAND ${MSGFMT} --check --output-file=${mo} ${po}
    DEPENDS ${po}
    COMMENT "Building the ${language} catalogue"
    VERBATIM)
  list(APPEND catalogues ${mo})
  install(FILES ${mo} DESTINATION ${HENNIX_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()

# The menu entry and the metainfo with every language's GenericName, Comment, Keywords, summary
# and description. "Name" stays Hennix in all of them: scripts/update-po leaves it out of the
# template, so no catalogue has it.
set(po_files)
foreach(language IN LISTS HENNIX_LANGUAGES)
  list(APPEND po_files ${PROJECT_SOURCE_DIR}/po/${language}.po)
endforeach()
set(HENNIX_DESKTOP_BUILT ${CMAKE_BINARY_DIR}/data/hennix.desktop)
set(HENNIX_METAINFO_BUILT ${CMAKE_BINARY_DIR}/data/org.example.hennix.metainfo.xml)
add_custom_command(OUTPUT ${HENNIX_DESKTOP_BUILT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
  COMMAND ${MSGFMT} --desktop --template=${PROJECT_SOURCE_DIR}/data/hennix.desktop -d ${PROJECT_SOURCE_DIR}/po
          --output-file=${HENNIX_DESKTOP_BUILT}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/hennix.desktop ${PROJECT_SOURCE_DIR}/po/LINGUAS ${po_files}
  COMMENT "Translating the menu entry"
  VERBATIM)
add_custom_command(OUTPUT ${HENNIX_METAINFO_BUILT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
  COMMAND ${MSGFMT} --xml --template=${PROJECT_SOURCE_DIR}/data/org.example.hennix.metainfo.xml
          -d ${PROJECT_SOURCE_DIR}/po --output-file=${HENNIX_METAINFO_BUILT}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/org.example.hennix.metainfo.xml ${PROJECT_SOURCE_DIR}/po/LINGUAS ${po_files}
  COMMENT "Translating the software centres' description"
  VERBATIM)

add_custom_target(translations ALL DEPENDS ${catalogues} ${HENNIX_DESKTOP_BUILT} ${HENNIX_METAINFO_BUILT})

# Not part of the build: remakes po/hennix.pot and merges it into the .po files.
add_custom_target(update-po
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/update-po
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  VERBATIM)
