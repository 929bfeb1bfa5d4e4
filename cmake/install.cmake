# The installed layout: the programs in bin/, the libraries they link and
# load by name in lib/archdesk/, the shipped data (the station's defaults,
# messages, macros, fonts, symbols, catalogue) in share/archdesk/, and the
# desktop entry, icons, MIME types and manual pages where the desktop looks
# for them. An installed program finds its libraries through its run path
# and its data beside "bin/" (platform/sys/paths.h); each user's own station
# is made under the XDG folders at the first start. Tests and benchmarks are
# not installed. Build the suite first (target ad_suite), then
# "cmake --install build --prefix <folder>" or scripts/package.sh.

set(AD_INSTALL_PROGRAMS archdesk Config Projekt pixview drawcopy solidmodeller)
# Installed beside them by its own folder's rules (app/headless): the file
# managers' thumbnailer, which links the same libraries.
set(AD_INSTALL_BESIDE archdesk-thumbnailer)

# Every shared library a program links or loads by name, following the link
# interfaces of the static libraries in between.
function(ad_shared_closure out)
  set(seen "")
  set(result "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo t)
    # "$<LINK_ONLY:x>", "$<LINK_LIBRARY:FEATURE,x>" name x.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" t "${t}")
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Za-z_]+,(.+)>$" "\\1" t "${t}")
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
      continue()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      list(APPEND result ${t})
    endif()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
      if(links)
        list(APPEND todo ${links})
      endif()
    endif()
    get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
    if(ilinks)
      list(APPEND todo ${ilinks})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(programs "")
foreach(p IN LISTS AD_INSTALL_PROGRAMS)
  if(TARGET ${p})
    list(APPEND programs ${p})
  endif()
endforeach()
set(loaded "")
foreach(l IN LISTS AD_LOADED_BY_NAME)
  if(TARGET ${l})
    list(APPEND loaded ${l})
  endif()
endforeach()
set(beside "")
foreach(p IN LISTS AD_INSTALL_BESIDE)
  if(TARGET ${p})
    list(APPEND beside ${p})
    # The package is made from what the suite's build leaves.
    add_dependencies(ad_suite ${p})
  endif()
endforeach()
ad_shared_closure(AD_INSTALL_LIBRARIES ${programs} ${beside} ${loaded})

# Installed, the programs look in ../lib/archdesk and the libraries beside
# themselves; in the build folder both stay beside each other ($ORIGIN).
set_target_properties(${programs} ${beside} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/archdesk")
install(TARGETS ${programs} RUNTIME DESTINATION bin)
install(TARGETS ${AD_INSTALL_LIBRARIES} LIBRARY DESTINATION lib/archdesk RUNTIME DESTINATION lib/archdesk)

# The shipped data: what data/ holds and what the build makes beside the
# program (the message file, macros, prototype drawing, fonts, symbols and
# the catalogue tables).
set(AD_DATA_FOLDERS Standard catalogue copytool dbase default designdlg dwg elemedit fonts logo macros messages
    sym symbols userdef)
foreach(d IN LISTS AD_DATA_FOLDERS)
  install(DIRECTORY ${AD_OUT}/${d} DESTINATION share/archdesk OPTIONAL
          PATTERN "*.actual.png" EXCLUDE PATTERN "*.diff.png" EXCLUDE)
endforeach()
file(GLOB AD_DATA_TOP LIST_DIRECTORIES false RELATIVE ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/data/*)
set(AD_DATA_FILES "")
foreach(f IN LISTS AD_DATA_TOP)
  list(APPEND AD_DATA_FILES ${AD_OUT}/${f})
endforeach()
install(FILES ${AD_DATA_FILES} DESTINATION share/archdesk)
foreach(made Velmar9.msg DBLINKY.TXT MODULE.INI)
  install(FILES ${AD_OUT}/${made} DESTINATION share/archdesk OPTIONAL)
endforeach()

# The desktop: entry, icons, MIME types of the drawing files, manual pages.
set(AD_PKG ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${AD_PKG}/archdesk.desktop DESTINATION share/applications)
install(FILES ${AD_PKG}/archdesk-mime.xml DESTINATION share/mime/packages RENAME archdesk.xml)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${AD_PKG}/icons/archdesk-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME archdesk.png)
  install(FILES ${AD_PKG}/icons/archdesk-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/mimetypes RENAME application-x-archdesk-drawing.png)
endforeach()
install(FILES ${AD_PKG}/icons/archdesk.svg DESTINATION share/icons/hicolor/scalable/apps)
file(GLOB AD_MAN_PAGES ${AD_PKG}/man/*.1)
install(FILES ${AD_MAN_PAGES} DESTINATION share/man/man1)
# The thumbnailer of the drawing files and its entry are installed by
# app/headless.

# The Debian package (scripts/package.sh): its dependencies are the run-time
# packages of what scripts/deps.sh installs for the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME archdesk)
set(CPACK_PACKAGE_VERSION 9.0.0)
set(CPACK_PACKAGE_CONTACT "archdesk <archdesk@localhost>")
set(CPACK_PACKAGE_VENDOR "archdesk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Projektování a kreslení pro architekty / architects' design and drafting suite")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Projektování a kreslení pro architekty.\n Architects' design and drafting suite: plans, walls, roofs, stairs, symbols,\n dimensions, 3D model, printing and drawing exchange.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6dbus6, qt6-qpa-plugins, qt6-translations-l10n, libfreetype6, libfontconfig1, fonts-dejavu-core, fonts-liberation, libxi6, libpolyclipping22, libglu1-mesa, libssl3, libcurl4, libjpeg62-turbo, libpng16-16, libtiff6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ghostscript, poppler-utils")
# The desktop's caches follow the new entry, icons and MIME types.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${AD_PKG}/debian/postinst ${AD_PKG}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Checks of the desktop files and manual pages, and the installed suite used
# by a plain user (app/ui/tests/e2e/installedjourney.sh).
add_test(NAME Packaging.DesktopEntryIsValid COMMAND ${AD_PKG}/tests/check-desktop-files.sh ${AD_PKG})
set_tests_properties(Packaging.DesktopEntryIsValid PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME Packaging.ManPagesFormatWithoutWarnings COMMAND ${AD_PKG}/tests/check-man-pages.sh ${AD_PKG}/man)
set_tests_properties(Packaging.ManPagesFormatWithoutWarnings PROPERTIES SKIP_RETURN_CODE 77)
if(TARGET app_ui AND TARGET devtable)
  add_test(NAME EndToEnd.InstalledProgramWorksForAPlainUser
    COMMAND ${CMAKE_SOURCE_DIR}/app/ui/tests/e2e/installedjourney.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(EndToEnd.InstalledProgramWorksForAPlainUser PROPERTIES SKIP_RETURN_CODE 77
    ${AD_E2E_SIDE_BY_SIDE} ${AD_E2E_X} TIMEOUT 120)
  add_test(NAME EndToEnd.PackagedProgramWorksForAPlainUser
    COMMAND ${CMAKE_SOURCE_DIR}/app/ui/tests/e2e/installedjourney.sh ${CMAKE_BINARY_DIR} deb)
  set_tests_properties(EndToEnd.PackagedProgramWorksForAPlainUser PROPERTIES SKIP_RETURN_CODE 77
    ${AD_E2E_SIDE_BY_SIDE} ${AD_E2E_X} TIMEOUT 180)
  # The package installed by apt-get into a clean Debian root and used there
  # by a plain user (app/ui/tests/e2e/packagerootjourney.sh). It needs root,
  # the network and minutes, so its label keeps it out of the suite's runs
  # (test.sh and the CI exclude it; test.sh runs it last):
  # "cd build && ctest -L xpackage --output-on-failure" runs it.
  add_test(NAME EndToEnd.PackageInstalledByAptIntoACleanRootWorksForAPlainUser
    COMMAND ${CMAKE_SOURCE_DIR}/app/ui/tests/e2e/packagerootjourney.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(EndToEnd.PackageInstalledByAptIntoACleanRootWorksForAPlainUser PROPERTIES
    SKIP_RETURN_CODE 77 ${AD_E2E_SIDE_BY_SIDE} LABELS xpackage TIMEOUT 900)
endif()
