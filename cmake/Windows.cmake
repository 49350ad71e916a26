# The game for 64-bit Windows, cross-built with mingw-w64 (tools/windows): one static
# brenol.exe that needs only Windows' own DLLs, a window program that opens no console, with
# its icon, version and manifest as resources and its pictures and sounds beside it. SDL
# comes from tools/windows-sdl's prefix, through its pkg-config files.
#
# The pictures, sounds and icons are a native build's: tools/assets is not code for Windows.
set(BRENOL_WINDOWS_DATA "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "A native build folder whose Images/, Sounds/ and icons/ go beside brenol.exe")
foreach(folder Images Sounds icons)
  if(NOT IS_DIRECTORY "${BRENOL_WINDOWS_DATA}/${folder}")
    message(FATAL_ERROR
      "BRENOL_WINDOWS_DATA (${BRENOL_WINDOWS_DATA}) has no ${folder}/ folder. Point it at a "
      "native build that has made the game's data, e.g. `cmake --preset release && cmake "
      "--build --preset release --target brenol-data` for build/.")
  endif()
endforeach()

find_program(BRENOL_ICOTOOL icotool REQUIRED)
enable_language(RC)

set(BRENOL_ICON "${CMAKE_BINARY_DIR}/brenol.ico")
set(brenol_icon_sizes 16 32 48 64 128 256)
set(brenol_icon_pngs "")
foreach(size IN LISTS brenol_icon_sizes)
  list(APPEND brenol_icon_pngs "${BRENOL_WINDOWS_DATA}/icons/${size}x${size}/brenol.png")
endforeach()
add_custom_command(
  OUTPUT "${BRENOL_ICON}"
  COMMAND "${BRENOL_ICOTOOL}" -c -o "${BRENOL_ICON}" ${brenol_icon_pngs}
  DEPENDS ${brenol_icon_pngs}
  COMMENT "Making the exe's icon")
set(BRENOL_MANIFEST "${CMAKE_BINARY_DIR}/brenol.manifest")
configure_file("${CMAKE_SOURCE_DIR}/data/windows/brenol.manifest.in" "${BRENOL_MANIFEST}" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/data/windows/brenol.rc.in" "${CMAKE_BINARY_DIR}/brenol.rc"
               @ONLY)
target_sources(brenol PRIVATE "${CMAKE_BINARY_DIR}/brenol.rc")
set_source_files_properties("${CMAKE_BINARY_DIR}/brenol.rc" PROPERTIES OBJECT_DEPENDS
                            "${BRENOL_ICON};${BRENOL_MANIFEST}")

# Static: the C++ and thread runtimes go into the exe, so it runs where it is unpacked. No
# link time in the PE header, so one commit makes the same exe every time.
target_link_options(brenol PRIVATE -static -mwindows -s -Wl,--no-insert-timestamp)

# The data beside the exe, where the game looks for it.
file(GLOB brenol_windows_data_files CONFIGURE_DEPENDS
  "${BRENOL_WINDOWS_DATA}/Images/*" "${BRENOL_WINDOWS_DATA}/Sounds/*")
set(BRENOL_DATA_STAMP "${CMAKE_BINARY_DIR}/data.stamp")
add_custom_command(
  OUTPUT "${BRENOL_DATA_STAMP}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/Images" "${CMAKE_BINARY_DIR}/Sounds"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${BRENOL_WINDOWS_DATA}/Images"
          "${CMAKE_BINARY_DIR}/Images"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${BRENOL_WINDOWS_DATA}/Sounds"
          "${CMAKE_BINARY_DIR}/Sounds"
  COMMAND ${CMAKE_COMMAND} -E touch "${BRENOL_DATA_STAMP}"
  DEPENDS ${brenol_windows_data_files}
  COMMENT "Copying the pictures and sounds beside brenol.exe")
add_custom_target(brenol-data ALL DEPENDS "${BRENOL_DATA_STAMP}")
add_dependencies(brenol brenol-data)
