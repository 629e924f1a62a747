# What `cmake --install` puts under the prefix, and the Debian package made of it:
#   bin/kob, bin/vavari                the program and its set-up program
#   libexec/kob/                       the companion programs kob runs (never on PATH:
#                                      COMMAND.COM and ZIP.EXE must not shadow anything)
#   share/kob/shell/kob.{bash,zsh,fish} the shell functions that leave in a directory
#   share/man/man1/{kob,vavari}.1.gz   the manual pages, compressed as Debian wants them
#   share/doc/kob/copyright            who holds the copyright, and the terms
install(TARGETS kob RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
get_property(_kob_companions GLOBAL PROPERTY KOB_TOOL_TARGETS)
list(REMOVE_ITEM _kob_companions vavari)
install(TARGETS ${_kob_companions} RUNTIME DESTINATION ${KOB_COMPANION_INSTALL_DIR})
install(TARGETS vavari RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES tools/shell/kob.bash tools/shell/kob.zsh tools/shell/kob.fish
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kob/shell)
get_filename_component(_kob_man_dir ${KOB_MAN_PAGE} DIRECTORY)
set(_kob_man_pages ${KOB_MAN_PAGE} ${_kob_man_dir}/vavari.1)
set(_kob_compressed_pages)
foreach(_page ${_kob_man_pages})
  # -n: no name or time stamp inside, so that two builds give the same bytes
  add_custom_command(OUTPUT ${_page}.gz
    COMMAND gzip -9 -n -k -f ${_page}
    DEPENDS ${_page}
    VERBATIM)
  list(APPEND _kob_compressed_pages ${_page}.gz)
endforeach()
add_custom_target(kob_compressed_man_pages ALL DEPENDS ${_kob_compressed_pages})
install(FILES ${_kob_compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES cmake/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cpack -G DEB` in a release build: the layout above under /usr. The library packages
# it depends on are read from the executables by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME kob)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KOB maintainers <kob@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS file finder with a full-screen result browser")
# Debian wants every line of the long description shorter than 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "KOB searches drives and directory trees for files by name, date, age, weekday,\n\
size, attributes, sound of the name, 4DOS descriptions and content, looks\n\
inside ZIP, ARC, PAK, LZH, ZOO, ARJ, SQZ, RAR, tar, compressed tar and 7z\n\
archives, finds duplicate names, and shows every hit in a full-screen list\n\
where files are viewed, edited, copied, moved, deleted, packed and run. It is\n\
the DOS program it is, running on a DOS machine of its own making; when\n\
standard output is not a terminal it writes its list there instead, or the\n\
hits' host paths for other tools.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# kob loads the archive library when it meets a tar or 7z archive, so the library is
# named here: dpkg-shlibdeps finds only the libraries an executable links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libarchive13 | libarchive13t64")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zip, dosbox")
set(CPACK_GENERATOR DEB)
include(CPack)
