# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration: the menu entry and its icon, the software centres' description, the
# manual page.

# The menu entry names the program by its full path under the prefix of the installation, chosen
# when installing: <prefix>/games is not on every PATH (~/.local/games is on none). Both it and the
# metainfo come translated from the build (cmake/Translations.cmake).
install(CODE "
  file(READ \"${HENNIX_DESKTOP_BUILT}\" entry)
  string(REPLACE \"\\nExec=hennix\\n\" \"\\nExec=\${CMAKE_INSTALL_PREFIX}/${HENNIX_INSTALL_BINDIR}/hennix\\n\" entry \"\${entry}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/hennix.desktop\" \"\${entry}\")
")
install(FILES ${CMAKE_BINARY_DIR}/hennix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hennix.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${HENNIX_METAINFO_BUILT} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/hennix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
