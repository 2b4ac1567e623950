# The Linux release: a Debian package of the client, built by CPack's DEB generator
# (`make package`, or `cpack -G DEB` in the build folder) as
# <build>/lanpo-musicbox_<version>_<architecture>.deb. It holds what the install() rules of
# src/ place under /usr (the client, its desktop entry, AppStream metadata and hicolor
# icons) and the documents Debian wants beside them, from packaging/.
if(NOT UNIX OR APPLE OR NOT LANPO_DEB_ARCHITECTURE)
    return()
endif()

include(GNUInstallDirs)

# Whoever publishes the package; a release build sets its own.
set(LANPO_PACKAGE_MAINTAINER "Lanpo Music <packages@lanpo-music.example>" CACHE STRING
    "maintainer of the Debian package: name <e-mail address>")

set(LANPO_PACKAGE_NAME lanpo-musicbox)
set(LANPO_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${LANPO_PACKAGE_NAME})
set(LANPO_PACKAGE_STAGING ${CMAKE_BINARY_DIR}/packaging)

# Debian wants the changelogs and the manual page compressed with gzip -9n: no name or time
# inside, so that the same sources give the same package. The program's own release notes
# are changelog.gz, the package's Debian changelog changelog.Debian.gz: the version carries
# no Debian revision, so Debian takes the package for a native one and looks for the
# former, while a package of upstream's program is expected to have the latter.
find_program(LANPO_GZIP gzip REQUIRED)
function(lanpo_package_gzip template output)
    configure_file(${template} ${LANPO_PACKAGE_STAGING}/${output} @ONLY)
    execute_process(COMMAND ${LANPO_GZIP} -9nf ${LANPO_PACKAGE_STAGING}/${output}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress ${LANPO_PACKAGE_STAGING}/${output}")
    endif()
endfunction()
lanpo_package_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog changelog)
lanpo_package_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in changelog.Debian)
lanpo_package_gzip(${PROJECT_SOURCE_DIR}/packaging/lanpo-musicbox.1 lanpo-musicbox.1)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    ${LANPO_PACKAGE_STAGING}/changelog.gz ${LANPO_PACKAGE_STAGING}/changelog.Debian.gz
    DESTINATION ${LANPO_PACKAGE_DOC_DIR} COMPONENT package)
install(FILES ${LANPO_PACKAGE_STAGING}/lanpo-musicbox.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT package)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LANPO_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "澜珀网")
set(CPACK_PACKAGE_HOMEPAGE_URL "http://www.lanpo.example/")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Policy's modes whatever the umask of the machine that builds: folders 0755, files 0644
# (install() gives those, and 0755 to the client).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME
    ${LANPO_PACKAGE_NAME}_${PROJECT_VERSION}_${LANPO_DEB_ARCHITECTURE}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${LANPO_DEB_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LANPO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client of the Lanpo online music service")
set(CPACK_PACKAGE_DESCRIPTION [=[
澜珀音乐盒2012 (Lanpo Music Box 2012), mini edition, is the desktop
client of the Lanpo online music-listening service. It shows the
service's web player page in a small skinned window with a painted title
bar, keeps a tray icon whose menu opens the service's pages in the web
browser, and updates itself: it downloads the new version's package,
verifies its signature and hands it to the desktop's software installer.

It runs on X11 and Wayland desktops, with XEmbed and StatusNotifier
trays, and offers the desktop's media controls (MPRIS).

澜珀音乐盒2012迷你版是澜珀在线音乐服务的桌面客户端：
在带有标题栏的皮肤窗口中播放网页版音乐盒，
托盘菜单打开澜珀的各个页面，并能在线更新升级。
]=])

# dpkg-shlibdeps finds the libraries the client and its modules link (curl's and Qt
# Multimedia's with the modules that load them at first use), and through the engine library's
# symbols file also the engine's helper process (libqt6webenginecore6-bin; its resources and
# locales come with the engine library). What the client loads at run time without linking
# it, it cannot see: the Wayland platform plugin, and the CJK faces the skin's texts are
# drawn with. The plugins it does load come with libraries it links: Qt's xcb platform,
# compose input and GIF/JPEG/ICO image plugins with libqt6gui6; the chime needs no plugin, as
# Qt Multimedia's audio output speaks to PulseAudio itself (libpulse0, through
# libqt6multimedia6).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-noto-cjk")
# libproxy (linked by the download module) reads the desktop's own proxy settings through
# plugins: GNOME's is recommended, KDE's and the PAC runner are there for who needs them. The
# engine reads both desktops' settings itself.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libproxy1-plugin-gsettings")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libproxy1-plugin-kconfig, libproxy1-plugin-webkit")

include(CPack)
