# Desktop integration: the menu entry and its icon.
install(FILES ${PROJECT_SOURCE_DIR}/data/hennix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hennix.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
