# Install rules and packages.
#
# Included by the top-level CMakeLists.txt after the targets exist (after add_subdirectory(src)
# and add_subdirectory(server)). Two install components:
#   client - zelmo-desktop with its desktop entry, icons and AppStream metadata
#   server - zelmo-server with its systemd unit (Linux only)
# On Linux `cpack` (run in a Release or RelWithDebInfo build folder) turns them into the Debian
# packages zelmo-desktop and zelmo-server. On Windows `cmake --install` fills a staging folder
# with the program and every DLL and Qt plug-in it loads; packaging/windows/zelmo-desktop.nsi
# turns that folder into the installer.

include(GNUInstallDirs)

set(ZELMO_APP_ID "com.zelmo.ZelmoDesktop")
set(ZELMO_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Qt's own texts (key names, pickers, calendar) in the program's other languages. Debian has
# them in qt6-translations-l10n, a dependency of the package; the Windows installer carries them
# from vcpkg's qttranslations, so the notices name that port too.
set(ZELMO_QT_CATALOGUES)
foreach(code de hr)
    list(APPEND ZELMO_QT_CATALOGUES "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_${code}.qm")
endforeach()
if(WIN32)
    set_property(TARGET Qt6::Core APPEND PROPERTY ZELMO_EMBEDDED_FILES ${ZELMO_QT_CATALOGUES})
endif()

# The licence and the notices of each program (notices/<program>/ in the build folder).
include(${ZELMO_PACKAGING_DIR}/notices.cmake)
zelmo_add_notices(zelmo-desktop)
if(TARGET zelmo-server)
    zelmo_add_notices(zelmo-server)
endif()

if(WIN32)
    # Where the linked DLLs lie: the bin folders of the prefixes (vcpkg's among them).
    set(zelmo_dll_dirs)
    foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
        list(APPEND zelmo_dll_dirs "${prefix}/bin")
    endforeach()
    if(DEFINED VCPKG_INSTALLED_DIR AND DEFINED VCPKG_TARGET_TRIPLET)
        list(APPEND zelmo_dll_dirs "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/bin")
    endif()
    install(TARGETS zelmo-desktop
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client
        RUNTIME_DEPENDENCY_SET zelmo_client_dlls)
    # DLLs that are not Qt's (QCoro, libzip, zlib, ...), found next to the libraries the linker used.
    install(RUNTIME_DEPENDENCY_SET zelmo_client_dlls
        DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client
        PRE_EXCLUDE_REGEXES "^api-ms-.*" "^ext-ms-.*"
        POST_EXCLUDE_REGEXES ".*[Ss][Yy][Ss][Tt][Ee][Mm]32/.*"
        DIRECTORIES ${zelmo_dll_dirs})
    # Qt's own libraries and the plug-ins it loads at run time (platform, styles, image formats).
    if(Qt6_VERSION VERSION_LESS 6.5)
        message(FATAL_ERROR "The Windows installer needs Qt 6.5 or newer for its deployment script")
    endif()
    qt_generate_deploy_app_script(TARGET zelmo-desktop
        OUTPUT_SCRIPT zelmo_qt_deploy_script
        NO_TRANSLATIONS
        NO_UNSUPPORTED_PLATFORM_ERROR)
    install(SCRIPT ${zelmo_qt_deploy_script} COMPONENT client)
    # Only the catalogues of the languages the program speaks (the deployment above leaves all
    # out); the program looks for them in "translations" beside "bin".
    install(FILES ${ZELMO_QT_CATALOGUES} DESTINATION translations COMPONENT client)
    # The licence and the notices beside the program; the installer refuses a staging folder
    # without them.
    install(FILES ${ZELMO_ROOT_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT client)
    if(TARGET zelmo-desktop-notices)
        install(FILES ${CMAKE_BINARY_DIR}/notices/zelmo-desktop/NOTICES.txt DESTINATION . COMPONENT client)
    endif()
    # The MSVC runtime, so the installer needs no separate redistributable.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_COMPONENT client)
    include(InstallRequiredSystemLibraries)
    return()
endif()

if(NOT UNIX OR APPLE)
    return()
endif()

# ---- client -------------------------------------------------------------------------------

install(TARGETS zelmo-desktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
install(FILES ${ZELMO_PACKAGING_DIR}/linux/${ZELMO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT client)

# The release date of the AppStream entry; SOURCE_DATE_EPOCH, when set, makes it reproducible.
if(NOT DEFINED ZELMO_RELEASE_DATE)
    string(TIMESTAMP ZELMO_RELEASE_DATE "%Y-%m-%d" UTC)
endif()
configure_file(${ZELMO_PACKAGING_DIR}/linux/${ZELMO_APP_ID}.metainfo.xml
    ${CMAKE_BINARY_DIR}/packaging/${ZELMO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZELMO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT client)

set(zelmo_icon_svg ${ZELMO_PACKAGING_DIR}/linux/icons/${ZELMO_APP_ID}.svg)
install(FILES ${zelmo_icon_svg}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT client)

# The PNG sizes are rendered from the SVG at build time and never committed.
find_program(ZELMO_RSVG_CONVERT rsvg-convert)
find_program(ZELMO_BASH bash)
if(ZELMO_BASH AND ZELMO_RSVG_CONVERT)
    set(zelmo_icon_dir ${CMAKE_BINARY_DIR}/packaging/icons)
    set(zelmo_icon_pngs)
    foreach(size 16 32 48 64 128 256)
        list(APPEND zelmo_icon_pngs ${zelmo_icon_dir}/${size}x${size}/apps/${ZELMO_APP_ID}.png)
    endforeach()
    add_custom_command(OUTPUT ${zelmo_icon_pngs}
        COMMAND ${ZELMO_BASH} ${ZELMO_PACKAGING_DIR}/linux/render-icons.sh ${zelmo_icon_svg} ${zelmo_icon_dir}
        DEPENDS ${zelmo_icon_svg} ${ZELMO_PACKAGING_DIR}/linux/render-icons.sh
        COMMENT "Rendering the application icon"
        VERBATIM)
    add_custom_target(zelmo_desktop_icons ALL DEPENDS ${zelmo_icon_pngs})
    install(DIRECTORY ${zelmo_icon_dir}/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT client
        FILES_MATCHING PATTERN "*.png")
else()
    message(WARNING "rsvg-convert (Debian package librsvg2-bin) was not found: "
        "the client package gets only the scalable icon, no PNG sizes.")
endif()

# ---- what both packages carry: licence and notices, changelog, manual page -----------------

set(ZELMO_PACKAGE_MAINTAINER "Zelmo <packages@zelmo.invalid>"
    CACHE STRING "Maintainer field of the Debian packages")
find_program(ZELMO_GZIP gzip)

# zelmo_package_docs(<program> <component>): /usr/share/doc/<program>/{copyright,NOTICES.txt,
# changelog.gz} and the manual page /usr/share/man/man1/<program>.1.gz, made at build time
# (target zelmo_package_docs).
set(zelmo_package_docs)
function(zelmo_package_docs program component)
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/${program})
    set(notices ${CMAKE_BINARY_DIR}/notices/${program})
    install(FILES ${notices}/copyright ${notices}/NOTICES.txt ${ZELMO_ROOT_DIR}/LICENSE
        DESTINATION ${doc} COMPONENT ${component})

    set(changelog ${CMAKE_BINARY_DIR}/packaging/${program}/changelog.gz)
    add_custom_command(OUTPUT ${changelog}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/${program}
        COMMAND "${Python3_EXECUTABLE}" ${ZELMO_PACKAGING_DIR}/changelog.py ${ZELMO_ROOT_DIR}/CHANGELOG.md
            --package ${program} --version ${PROJECT_VERSION} --maintainer "${ZELMO_PACKAGE_MAINTAINER}"
            --date ${ZELMO_RELEASE_DATE} --output ${changelog}
        DEPENDS ${ZELMO_PACKAGING_DIR}/changelog.py ${ZELMO_ROOT_DIR}/CHANGELOG.md
        COMMENT "Package changelog of ${program}"
        VERBATIM)
    install(FILES ${changelog} DESTINATION ${doc} COMPONENT ${component})

    set(page ${CMAKE_BINARY_DIR}/packaging/${program}/${program}.1)
    configure_file(${ZELMO_PACKAGING_DIR}/linux/${program}.1 ${page} @ONLY)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${ZELMO_GZIP} -9n -c ${page} > ${page}.gz
        DEPENDS ${page}
        COMMENT "Manual page of ${program}")
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
    set(zelmo_package_docs ${zelmo_package_docs} ${changelog} ${page}.gz PARENT_SCOPE)
endfunction()

zelmo_package_docs(zelmo-desktop client)

# ---- server -------------------------------------------------------------------------------

set(zelmo_components client)
if(TARGET zelmo-server)
    list(APPEND zelmo_components server)
    install(TARGETS zelmo-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
    # The unit names /usr/bin/zelmo-server: it belongs to the package, whose prefix is /usr.
    install(FILES ${ZELMO_PACKAGING_DIR}/linux/zelmo-server.service
        DESTINATION lib/systemd/system COMPONENT server)
    zelmo_package_docs(zelmo-server server)
    if(EXISTS ${CMAKE_SOURCE_DIR}/server/README.md)
        install(FILES ${CMAKE_SOURCE_DIR}/server/README.md
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelmo-server COMPONENT server)
    endif()
endif()

add_custom_target(zelmo_package_docs ALL DEPENDS ${zelmo_package_docs})
foreach(program zelmo-desktop zelmo-server)
    if(TARGET ${program}-notices)
        add_dependencies(zelmo_package_docs ${program}-notices)
    endif()
endforeach()

# ---- Debian packages ----------------------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelmo)
set(CPACK_PACKAGE_VENDOR "Zelmo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${zelmo_components})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELMO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shared libraries each binary links (Qt 6, QCoro, libzip, SQLite, OpenSSL) become
# versioned dependencies through dpkg-shlibdeps (package dpkg-dev); the lists below add what
# is loaded at run time and therefore invisible to it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME zelmo-desktop)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n, hicolor-icon-theme")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_COMPONENT_CLIENT_DISPLAY_NAME "ZelmoDesktop")
# The first line is the package's summary, the rest its long description.
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "administrators' client of the Zelmo picture documentation server
Browse and review picture bundles, solve and archive pictures, download bundles
as ZIP or PDF, edit and annotate workflow steps, request checklists and manage
users, in English, German and Croatian.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME zelmo-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, fonts-dejavu-core")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    "${ZELMO_PACKAGING_DIR}/linux/postinst;${ZELMO_PACKAGING_DIR}/linux/prerm;${ZELMO_PACKAGING_DIR}/linux/postrm")
set(CPACK_COMPONENT_SERVER_DISPLAY_NAME "Zelmo server")
set(CPACK_DEBIAN_SERVER_DESCRIPTION "Zelmo picture documentation server
Serves picture bundles, workflows, PDF reports, checklists, user accounts and
the client's update feed over HTTP. Runs as the system user zelmo with its data
in /var/lib/zelmo-server.")

include(CPack)
