# Installation: `cmake --install build --prefix /usr` (or DESTDIR=... for a staging tree).
#
# Where things go, and why:
#   bin/brenol                     a launcher script, the command players and the desktop
#                                  entry run
#   libexec/brenol/brenol          the game; it opens "Images\..." relative to its current
#                                  directory, so it is not meant to be run by hand and
#                                  stays off PATH, where FHS puts such internal programs
#   share/brenol/{Images,Sounds}   its pictures and sounds, architecture-independent
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man6
#                                  the desktop integration a distribution package expects
# A Debian-style games layout is a matter of cache variables:
#   -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games
# The launcher finds the game and its data relative to its own place, so it keeps working
# under any prefix chosen at install time and inside a DESTDIR tree.

include(GNUInstallDirs)

set(BRENOL_APP_ID io.github.brenol.Brenol)
set(BRENOL_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/brenol)
set(BRENOL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/brenol)

install(TARGETS brenol RUNTIME DESTINATION ${BRENOL_GAME_DIR})
# The icon picture is only the source of the hicolor icons below; the game never opens it.
install(DIRECTORY ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/Sounds
        DESTINATION ${BRENOL_SHARE_DIR}
        PATTERN brenol-icon.bmp EXCLUDE)

# The launcher's relative paths are taken between the full directories of the configured
# prefix; with relative install dirs they hold for every other prefix too.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_DATADIR BASE_DIRECTORY ${CMAKE_INSTALL_FULL_BINDIR}
           OUTPUT_VARIABLE BRENOL_LAUNCHER_TO_DATA)
cmake_path(APPEND BRENOL_LAUNCHER_TO_DATA brenol)
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_LIBEXECDIR BASE_DIRECTORY ${CMAKE_INSTALL_FULL_BINDIR}
           OUTPUT_VARIABLE BRENOL_LAUNCHER_TO_GAME)
cmake_path(APPEND BRENOL_LAUNCHER_TO_GAME brenol)
configure_file(${PROJECT_SOURCE_DIR}/data/brenol.in ${CMAKE_BINARY_DIR}/launcher/brenol @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/brenol DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry and the metainfo are named after the application id, which the
# metainfo's <launchable> names.
install(FILES ${PROJECT_SOURCE_DIR}/data/brenol.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${BRENOL_APP_ID}.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/data/brenol.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${BRENOL_APP_ID}.metainfo.xml)
install(FILES ${PROJECT_SOURCE_DIR}/data/brenol.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Icons: the 64x64 picture drawn by tools/assets, scaled by whole pixels with no smoothing.
find_program(BRENOL_CONVERT convert)
if(NOT BRENOL_CONVERT)
  message(FATAL_ERROR "ImageMagick's `convert` was not found; it makes the desktop icons. "
                      "tools/install-deps installs it (Debian package imagemagick).")
endif()
set(BRENOL_ICON_SOURCE ${CMAKE_BINARY_DIR}/Images/brenol-icon.bmp)
set(BRENOL_ICONS)
foreach(size 16 32 48 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/brenol.png)
  # No time stamps in the PNG, so that a rebuild gives the same bytes.
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${BRENOL_CONVERT} ${BRENOL_ICON_SOURCE} -filter point -resize ${size}x${size} -strip
            -define png:exclude-chunks=date,time PNG32:${icon}
    DEPENDS ${BRENOL_DATA_STAMP}
    VERBATIM)
  list(APPEND BRENOL_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(brenol-icons ALL DEPENDS ${BRENOL_ICONS} COMMENT "Scaling the desktop icons")
add_dependencies(brenol-icons brenol-data)
