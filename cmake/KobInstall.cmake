# What `cmake --install` puts under the prefix, and the Debian package made of it:
#   bin/kob, bin/vavari                the program and its set-up program
#   libexec/kob/                       the companion programs kob runs (never on PATH:
#                                      COMMAND.COM and ZIP.EXE must not shadow anything)
#   share/kob/shell/kob.{bash,zsh,fish} the shell functions that leave in a directory
#   share/man/man1/kob.1               the manual page
install(TARGETS kob RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
get_property(_kob_companions GLOBAL PROPERTY KOB_TOOL_TARGETS)
list(REMOVE_ITEM _kob_companions vavari)
install(TARGETS ${_kob_companions} RUNTIME DESTINATION ${KOB_COMPANION_INSTALL_DIR})
install(TARGETS vavari RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES tools/shell/kob.bash tools/shell/kob.zsh tools/shell/kob.fish
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kob/shell)
install(FILES ${KOB_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# `cpack -G DEB` in a release build: the layout above under /usr. The library packages
# it depends on are read from the executables by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME kob)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KOB maintainers <kob@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS file finder with a full-screen result browser")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "KOB searches drives and directory trees for files by name, date, age, weekday,\n\
size, attributes, sound of the name, 4DOS descriptions and content, looks\n\
inside ZIP, ARC, PAK, LZH, ZOO, ARJ, SQZ, RAR, tar, compressed tar and 7z\n\
archives, finds duplicate names, and shows every hit in a full-screen list where files are viewed,\n\
edited, copied, moved, deleted, packed and run. It is the DOS program it is,\n\
running on a DOS machine of its own making; when standard output is not a\n\
terminal it writes its list there instead.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zip, dosbox")
set(CPACK_GENERATOR DEB)
include(CPack)
