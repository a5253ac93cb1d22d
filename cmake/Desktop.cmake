# Desktop integration: the menu entry and its icon, the software centres' description, the
# manual page and the licence.
install(FILES ${PROJECT_SOURCE_DIR}/data/hennix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hennix.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/org.example.hennix.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/hennix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
