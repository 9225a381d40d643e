# The Debian package (cpack -G DEB, or scripts/package): the three programs, the desktop entry and icons
# (installed by src/app/gui), the MIME type of settings files, the udev rule for the device's USB
# adapter, man pages made from the programs' --help, and the bash completion. Dependencies are computed
# from the binaries.
include(GNUInstallDirs)

install(TARGETS quillon-cli rm72x-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quillon-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quillon-cli)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quillon.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/60-quillon-rm72x.rules DESTINATION lib/udev/rules.d)

# The package's changelog, compressed as Debian wants it (no time stamp, so the package repeats). The
# package is native (no Debian revision), so it is changelog.gz.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quillon)
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
set(package_files ${changelog})
install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})

# Man pages from --help; help2man runs the programs just built.
find_program(HELP2MAN help2man REQUIRED)
set(cli_details ${PROJECT_BINARY_DIR}/packaging/quillon-cli.h2m)
add_custom_command(OUTPUT ${cli_details}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
                   COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/command-details.sh $<TARGET_FILE:quillon-cli>
                           ${cli_details}
                   DEPENDS quillon-cli ${PROJECT_SOURCE_DIR}/packaging/command-details.sh VERBATIM)
# Each page from the program's --help; extra arguments go to help2man (an --include file).
function(quillon_man_page target description)
  set(page ${PROJECT_BINARY_DIR}/packaging/${target}.1.gz)
  set(include_args)
  set(include_files)
  foreach(include IN LISTS ARGN)
    list(APPEND include_args --include=${include})
    list(APPEND include_files ${include})
  endforeach()
  add_custom_command(OUTPUT ${page}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
                     COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                             ${HELP2MAN} --no-info --no-discard-stderr --name=${description}
                             --version-string=${PROJECT_VERSION} ${include_args}
                             --output=${PROJECT_BINARY_DIR}/packaging/${target}.1
                             $<TARGET_FILE:${target}>
                     COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/packaging/${target}.1
                     DEPENDS ${target} ${include_files} VERBATIM)
  set(package_files ${package_files} ${page} PARENT_SCOPE)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
quillon_man_page(quillon "configurator of RM72x telephone auto-attendants")
quillon_man_page(quillon-cli "command-line configurator of RM72x telephone auto-attendants" ${cli_details})
quillon_man_page(rm72x-sim "simulated RM72x device for tests and demonstrations")
add_custom_target(package-files DEPENDS ${package_files})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ORMA")
set(CPACK_PACKAGE_CONTACT "Quillon developers <quillon@orma.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for RM72x telephone auto-attendants")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Quillon prepares every setting of an RM72x auto-attendant (system\n"
       "parameters, number groups, timetables, voice menus, mailboxes, messages),\n"
       "keeps them in .qcf settings files, converts WAV recordings to the device's\n"
       "voice format, and moves settings and voice files to and from the device\n"
       "over its USB serial line. It also sets the clock, updates the firmware,\n"
       "resets the device and shows its diagnostics log.\n"
       "quillon-cli does the same from the command line; rm72x-sim is a simulated\n"
       "device for trying everything without hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Playing a voice file needs GStreamer's WAV support at run time, which no binary links directly; the
# tool and tree icons are drawn by Qt's SVG icon engine, a plugin that comes with libqt6svg6.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libqt6svg6")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
