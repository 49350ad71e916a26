# Installation: `cmake --install build --prefix /usr` (or DESTDIR=... for a staging tree).
#
# Where things go, and why:
#   bin/brenol                     a launcher script, the command players and the desktop
#                                  entry run
#   libexec/brenol/brenol          the game; the launcher tells it where its data is
#                                  (BRENOL_DATA_DIR), so it is not meant to be run by hand
#                                  and stays off PATH, where FHS puts such internal programs
#   share/brenol/{Images,Sounds}   its pictures and sounds, architecture-independent
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man6
#                                  the desktop integration a distribution package expects
# A Debian-style games layout is a matter of cache variables:
#   -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games
# which puts the launcher in games/ and the pictures and sounds in share/games/brenol; the
# desktop integration stays under share/ (CMAKE_INSTALL_DATAROOTDIR), where desktops look.
# The launcher finds the game and its data relative to its own place, so it keeps working
# under any prefix chosen at install time and inside a DESTDIR tree.

include(GNUInstallDirs)

set(BRENOL_APP_ID io.github.brenol.Brenol)
set(BRENOL_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/brenol)
set(BRENOL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/brenol)
# Desktops look for entries, metainfo and icons under share/ whatever the data's place: a
# games layout moves only the game's own data to share/games.
set(BRENOL_DESKTOP_DIR ${CMAKE_INSTALL_DATAROOTDIR})

install(TARGETS brenol RUNTIME DESTINATION ${BRENOL_GAME_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/Images ${CMAKE_BINARY_DIR}/Sounds
        DESTINATION ${BRENOL_SHARE_DIR})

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
        DESTINATION ${BRENOL_DESKTOP_DIR}/applications RENAME ${BRENOL_APP_ID}.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/data/brenol.metainfo.xml
        DESTINATION ${BRENOL_DESKTOP_DIR}/metainfo RENAME ${BRENOL_APP_ID}.metainfo.xml)
install(FILES ${PROJECT_SOURCE_DIR}/data/brenol.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icons, drawn with the pictures by tools/assets.
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/brenol.png
          DESTINATION ${BRENOL_DESKTOP_DIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
