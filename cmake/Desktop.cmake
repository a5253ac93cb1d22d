# Desktop integration: the menu entry, its icon, and a `hennix` command on the PATH.
#
# The game looks for its media next to its own file, so the program itself stays in
# <libdir>/hennix beside them and <bindir>/hennix is a relative symbolic link to it.
install(FILES ${PROJECT_SOURCE_DIR}/data/hennix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hennix.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

file(RELATIVE_PATH hennix_link_target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR}/hennix/hennix)
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/hennix\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(REMOVE \"\${link}\")
  message(STATUS \"Installing: \${link} -> ${hennix_link_target}\")
  file(CREATE_LINK \"${hennix_link_target}\" \"\${link}\" SYMBOLIC)
")
