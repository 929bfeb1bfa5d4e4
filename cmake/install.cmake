# The installed layout: the programs in bin/, the libraries they link and
# load by name and those other programs load in lib/archdesk/, the shipped
# data (the station's defaults, pen tables, messages, macros, fonts,
# symbols, catalogue, the user guide) in share/archdesk/, the copyright and
# the changelog in share/doc/archdesk/, and the desktop entry, icons, MIME
# types and compressed manual pages where the desktop looks for them. An installed program finds its libraries through its run path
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

# Every target of a folder and of the folders below it.
function(ad_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS subs)
    ad_targets_below(${s} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
# Whether every source of a target (through the object libraries it is made
# of) lies in a tests/ folder: a test's double, not a library of the suite.
function(ad_only_test_sources target out)
  get_target_property(sources ${target} SOURCES)
  set(only TRUE)
  set(any FALSE)
  foreach(src IN LISTS sources)
    if(src MATCHES "^\\$<TARGET_OBJECTS:(.+)>$")
      ad_only_test_sources(${CMAKE_MATCH_1} inner)
      if(NOT inner)
        set(only FALSE)
      endif()
    elseif(NOT src MATCHES "(^|/)tests/")
      set(only FALSE)
    endif()
    set(any TRUE)
  endforeach()
  if(NOT any)
    set(only FALSE)
  endif()
  set(${out} ${only} PARENT_SCOPE)
endfunction()
# The suite's shared libraries are all delivered: those the programs link
# and load by name, and those made for other programs to load through their
# C entries (the dBase table reader and writer libdbfread.so, the registry
# values libregvals.so). Only the tests' doubles stay in the build.
ad_targets_below(${CMAKE_SOURCE_DIR} AD_ALL_TARGETS)
set(AD_TEST_LIBRARIES "")
foreach(t IN LISTS AD_ALL_TARGETS)
  get_target_property(type ${t} TYPE)
  if(NOT type STREQUAL "SHARED_LIBRARY" AND NOT type STREQUAL "MODULE_LIBRARY")
    continue()
  endif()
  ad_only_test_sources(${t} double)
  if(double)
    list(APPEND AD_TEST_LIBRARIES ${t})
  elseif(NOT t IN_LIST AD_INSTALL_LIBRARIES)
    list(APPEND AD_INSTALL_LIBRARIES ${t})
    add_dependencies(ad_suite ${t})
  endif()
endforeach()

# Installed, the programs look in ../lib/archdesk and the libraries beside
# themselves; in the build folder both stay beside each other ($ORIGIN).
set_target_properties(${programs} ${beside} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/archdesk")
install(TARGETS ${programs} RUNTIME DESTINATION bin)
install(TARGETS ${AD_INSTALL_LIBRARIES} LIBRARY DESTINATION lib/archdesk RUNTIME DESTINATION lib/archdesk)

# The shipped data: every folder of data/ (settings, pen tables, messages,
# macros, fonts, symbols, the catalogue's sources, the design libraries'
# files), the folders the build makes beside the program (the catalogue
# tables, the prototype drawing, the shipped symbols) and the user guide
# with its pictures (docs, where Nápověda > Příručka looks).
file(GLOB AD_DATA_TOP RELATIVE ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/data/*)
set(AD_DATA_FOLDERS dbase default sym docs)
set(AD_DATA_FILES "")
foreach(f IN LISTS AD_DATA_TOP)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/data/${f})
    list(APPEND AD_DATA_FOLDERS ${f})
  else()
    list(APPEND AD_DATA_FILES ${AD_OUT}/${f})
  endif()
endforeach()
foreach(d IN LISTS AD_DATA_FOLDERS)
  install(DIRECTORY ${AD_OUT}/${d} DESTINATION share/archdesk OPTIONAL
          PATTERN "*.actual.png" EXCLUDE PATTERN "*.diff.png" EXCLUDE)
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
# The manual pages and the package's own documents (copyright, changelog),
# compressed as Debian keeps them (gzip -9n: no name, no time stamp).
file(GLOB AD_MAN_PAGES ${AD_PKG}/man/*.1)
set(AD_MAN_OUT ${CMAKE_BINARY_DIR}/man)
set(AD_PACKAGE_DOCS "")
foreach(page IN LISTS AD_MAN_PAGES ITEMS ${AD_PKG}/debian/changelog)
  get_filename_component(name ${page} NAME)
  set(gz ${AD_MAN_OUT}/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${AD_MAN_OUT}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${page} ${gz}
    DEPENDS ${page} VERBATIM)
  list(APPEND AD_PACKAGE_DOCS ${gz})
endforeach()
add_custom_target(ad_package_docs ALL DEPENDS ${AD_PACKAGE_DOCS})
add_dependencies(ad_suite ad_package_docs)
foreach(gz IN LISTS AD_PACKAGE_DOCS)
  if(gz MATCHES "changelog.gz$")
    install(FILES ${gz} DESTINATION share/doc/archdesk)
  else()
    install(FILES ${gz} DESTINATION share/man/man1)
  endif()
endforeach()
install(FILES ${AD_PKG}/debian/copyright DESTINATION share/doc/archdesk)
# The thumbnailer of the drawing files and its entry are installed by
# app/headless.

# The Debian package (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME archdesk)
set(CPACK_PACKAGE_VERSION 9.0.0)
# The project's maintainers, as its history names them.
set(AD_MAINTAINER "archdesk maintainers <maintainers@users.noreply.c-seed-d2c75c97.example>")
set(CPACK_PACKAGE_CONTACT "${AD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${AD_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "archdesk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "architects' design and drafting suite")
# The long description under the summary (CPack puts the summary first and
# indents each line).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Projektování a kreslení pro architekty: plans, walls with windows and\ndoors, ceilings, roofs, stairs, symbols, dimensions, a 3D model with hidden\nlines, printing and plotting, DXF, IFC and glTF exchange, macros and\nautomation. The user interface and the manual are Czech.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Its dependencies are the run-time packages of what scripts/deps.sh
# installs for the build ("build package: run-time packages"), each at least
# at the version the build machine has. The version is taken without its
# Debian revision (6.4.2+dfsg-10 gives 6.4.2+dfsg): a security update on the
# build machine must not ask for a revision the release's own mirror does
# not carry yet.
set(AD_RUNTIME_PACKAGES
  "build-essential: libc6 libstdc++6 libgcc-s1"
  "qt6-base-dev: libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6dbus6 qt6-qpa-plugins"
  "qt6-translations-l10n: qt6-translations-l10n"
  "libfreetype-dev: libfreetype6"
  "libfontconfig-dev: libfontconfig1"
  "fonts-dejavu-core: fonts-dejavu-core"
  "fonts-liberation: fonts-liberation"
  "libxi-dev: libxi6"
  "libpolyclipping-dev: libpolyclipping22"
  "libglu1-mesa-dev: libglu1-mesa"
  "libssl-dev: libssl3"
  "libcurl4-openssl-dev: libcurl4"
  "libjpeg62-turbo-dev: libjpeg62-turbo"
  "libpng-dev: libpng16-16"
  "libtiff-dev: libtiff6")
file(READ ${CMAKE_SOURCE_DIR}/scripts/deps.sh AD_DEPS_SCRIPT)
set(AD_DEPENDS "")
foreach(entry IN LISTS AD_RUNTIME_PACKAGES)
  string(REGEX MATCH "^([^:]+): (.+)$" _ "${entry}")
  set(build_package ${CMAKE_MATCH_1})
  string(REPLACE " " ";" runtime "${CMAKE_MATCH_2}")
  if(NOT AD_DEPS_SCRIPT MATCHES "[ \n]${build_package}[ \n]")
    message(WARNING "scripts/deps.sh installs no ${build_package}: the package's dependency on ${runtime} has no build package")
  endif()
  foreach(r IN LISTS runtime)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${r} OUTPUT_VARIABLE version ERROR_QUIET
                    RESULT_VARIABLE found)
    string(REGEX REPLACE "-[^-]*$" "" version "${version}")
    if(found EQUAL 0 AND version)
      list(APPEND AD_DEPENDS "${r} (>= ${version})")
    else()
      list(APPEND AD_DEPENDS "${r}")
    endif()
  endforeach()
endforeach()
list(JOIN AD_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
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
set(AD_INSTALLED_PROGRAM_FILES "")
foreach(p IN LISTS programs beside)
  list(APPEND AD_INSTALLED_PROGRAM_FILES $<TARGET_FILE:${p}>)
endforeach()
add_test(NAME Packaging.ManPagesMatchTheProgramsHelp
  COMMAND ${AD_PKG}/tests/check-man-against-help.sh ${AD_PKG}/man ${AD_INSTALLED_PROGRAM_FILES})
set_tests_properties(Packaging.ManPagesMatchTheProgramsHelp PROPERTIES SKIP_RETURN_CODE 77)
# A drawing without its extension is known by its banner.
add_test(NAME Packaging.DrawingWithoutItsExtensionIsKnownByItsContent
  COMMAND ${AD_PKG}/tests/check-mime-by-content.sh ${AD_PKG} ${CMAKE_SOURCE_DIR}/fuzz/drawdir/seeds/drawing.vx6
    ${CMAKE_SOURCE_DIR}/app/ui/tests/e2e/data/OKNO.SM6)
set_tests_properties(Packaging.DrawingWithoutItsExtensionIsKnownByItsContent PROPERTIES SKIP_RETURN_CODE 77)
# The installed tree against what the programs read from the build folder's
# station.
set(AD_TEST_LIBRARY_FILES "")
foreach(t IN LISTS AD_TEST_LIBRARIES)
  list(APPEND AD_TEST_LIBRARY_FILES $<TARGET_FILE_NAME:${t}>)
endforeach()
set(AD_INSTALLED_PROGRAM_NAMES "")
foreach(p IN LISTS programs beside)
  list(APPEND AD_INSTALLED_PROGRAM_NAMES $<TARGET_FILE_NAME:${p}>)
endforeach()
add_test(NAME Packaging.InstalledTreeHoldsWhatTheProgramsRead
  COMMAND ${AD_PKG}/tests/check-installed-tree.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
    --programs ${AD_INSTALLED_PROGRAM_NAMES} --test-libs ${AD_TEST_LIBRARY_FILES})
set_tests_properties(Packaging.InstalledTreeHoldsWhatTheProgramsRead PROPERTIES TIMEOUT 120)
# The package passes lintian without an error.
add_test(NAME Packaging.DebianPackagePassesLintianWithoutAnError
  COMMAND ${AD_PKG}/tests/check-package-lintian.sh ${CMAKE_BINARY_DIR})
set_tests_properties(Packaging.DebianPackagePassesLintianWithoutAnError PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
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
