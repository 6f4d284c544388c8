# make install and make deb: the two tools and their siblings, the manual
# pages, the desktop entry, its icon and AppStream metadata, bash completion,
# the carried module for gusplay, and the web page when WEB_SITE names a
# built site. The version is the project's, the one --version prints.
include(GNUInstallDirs)
set(WEB_SITE "" CACHE PATH "a built web site (build-web/site) to install under share/kymatic-invite/web")
set(PACKAGE kymatic-invite)

install(TARGETS invite invite-window gusplay gusplay-live RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages and the changelog compressed, as Debian keeps them; gzip -n
# leaves no time stamp, so the same sources give the same files.
set(COMPRESSED ${CMAKE_BINARY_DIR}/compressed)
# invite-window and gusplay-live share their tools' pages.
foreach(source docs/man/invite.1 docs/man/gusplay.1 docs/man/invite-window.1 docs/man/gusplay-live.1
        packaging/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${COMPRESSED}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${COMPRESSED}
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${COMPRESSED}/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  list(APPEND COMPRESSED_FILES ${COMPRESSED}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${COMPRESSED_FILES})
install(FILES ${COMPRESSED}/invite.1.gz ${COMPRESSED}/gusplay.1.gz ${COMPRESSED}/invite-window.1.gz
              ${COMPRESSED}/gusplay-live.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${COMPRESSED}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PACKAGE})

install(FILES packaging/kymatic-invite.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/kymatic-invite.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES packaging/org.kymatic.invite.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/completion/invite packaging/completion/gusplay
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES assets/korvo2.mod DESTINATION ${CMAKE_INSTALL_DATADIR}/${PACKAGE})
if(WEB_SITE)
  install(DIRECTORY ${WEB_SITE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${PACKAGE}/web)
endif()

# make deb: the Debian package, its dependencies computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KYMATIC 2027 orgas <orga@kymatic.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "KYMATIC 2027 demoscene party invitation")
set(CPACK_PACKAGE_DESCRIPTION "The invitation to KYMATIC 2027, a demoscene party: a DOS demo running on an
emulated PC with a VGA and a Gravis UltraSound, a title picture, a tracker
module, a shaded 3D logo behind twelve wobbling text pages, and an end
screen in the terminal. It records the show, makes videos of it and comes
with gusplay, which plays MOD files as the invitation's player does.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kymatic.example.org/2027)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
