# The game for a web page, under emscripten: brenol.js, brenol.wasm and brenol.data, and
# the folder of static files a web server hosts (target brenol-site, in site/).
#
# The pictures and sounds are a native build's: the web build cannot run tools/assets.
set(BRENOL_WEB_DATA "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "A native build folder whose Images/ and Sounds/ go into brenol.data, and icons/ and web/ beside")
foreach(folder Images Sounds icons/512x512 icons/brenol.ico icons/brenol-maskable.png web/title.png)
  if(NOT EXISTS "${BRENOL_WEB_DATA}/${folder}")
    message(FATAL_ERROR
      "BRENOL_WEB_DATA (${BRENOL_WEB_DATA}) has no ${folder}. Point it at a native "
      "build that has made the game's data, e.g. `cmake --preset release && cmake --build "
      "--preset release --target brenol-data brenol-web-title` for build/.")
  endif()
endforeach()
set(BRENOL_SITE_DIR "${CMAKE_BINARY_DIR}/site")

file(GLOB brenol_web_data_files CONFIGURE_DEPENDS
  "${BRENOL_WEB_DATA}/Images/*" "${BRENOL_WEB_DATA}/Sounds/*")

set_target_properties(brenol PROPERTIES SUFFIX ".js" LINK_DEPENDS "${brenol_web_data_files}")
# Debian's emcc optimises the JavaScript with Node modules that are found only there.
if(IS_DIRECTORY /usr/share/nodejs)
  set_target_properties(brenol PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
endif()
target_link_options(brenol PRIVATE
  -O2
  # SDL_Delay, in the bonus count, sleeps by handing the page back to the browser.
  -sASYNCIFY
  -sALLOW_MEMORY_GROWTH
  # Only a browser runs it: no code for Node.js or workers in brenol.js.
  -sENVIRONMENT=web
  # The page reads the game's phase by its name, a C string.
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # The game opens its files relative to its current folder, which is / on the page.
  "SHELL:--preload-file \"${BRENOL_WEB_DATA}/Images@/Images\""
  "SHELL:--preload-file \"${BRENOL_WEB_DATA}/Sounds@/Sounds\""
)

# The site: our page and what it loads, nothing else, so the folder can be copied as it is.
set(brenol_web_page "")
foreach(name index.html touch.js sw.js brenol.webmanifest)
  list(APPEND brenol_web_page "${CMAKE_SOURCE_DIR}/web/${name}")
endforeach()
set(brenol_site_files "")
foreach(file IN LISTS brenol_web_page)
  get_filename_component(name "${file}" NAME)
  list(APPEND brenol_site_files "${BRENOL_SITE_DIR}/${name}")
endforeach()
list(APPEND brenol_site_files
  "${BRENOL_SITE_DIR}/brenol.js" "${BRENOL_SITE_DIR}/brenol.wasm" "${BRENOL_SITE_DIR}/brenol.data")
# The favicon and the web app's icons, the desktop's own, drawn with the pictures: each
# icons/ file and the site's name for it.
set(brenol_web_icon_names
  32x32/brenol.png icon-32.png 192x192/brenol.png icon-192.png 512x512/brenol.png icon-512.png
  brenol.ico favicon.ico brenol-maskable.png icon-maskable.png)
set(brenol_web_icons "")
set(brenol_copy_icons "")
while(brenol_web_icon_names)
  list(POP_FRONT brenol_web_icon_names from to)
  set(icon "${BRENOL_WEB_DATA}/icons/${from}")
  list(APPEND brenol_web_icons "${icon}")
  list(APPEND brenol_site_files "${BRENOL_SITE_DIR}/${to}")
  list(APPEND brenol_copy_icons COMMAND ${CMAKE_COMMAND} -E copy "${icon}" "${BRENOL_SITE_DIR}/${to}")
endwhile()
# The picture the page shows while the game loads, the game's first title (web/title.sim).
set(brenol_web_title "${BRENOL_WEB_DATA}/web/title.png")
list(APPEND brenol_site_files "${BRENOL_SITE_DIR}/title.png")
add_custom_command(
  OUTPUT ${brenol_site_files}
  # Made afresh, so that a file gone from web/ is gone from the site too.
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${BRENOL_SITE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${BRENOL_SITE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy ${brenol_web_page} "${BRENOL_SITE_DIR}/"
  COMMAND ${CMAKE_COMMAND} -E copy
          "$<TARGET_FILE_DIR:brenol>/brenol.js" "$<TARGET_FILE_DIR:brenol>/brenol.wasm"
          "$<TARGET_FILE_DIR:brenol>/brenol.data" "${BRENOL_SITE_DIR}/"
  ${brenol_copy_icons}
  COMMAND ${CMAKE_COMMAND} -E copy "${brenol_web_title}" "${BRENOL_SITE_DIR}/title.png"
  COMMAND ${CMAKE_COMMAND} "-DSITE=${BRENOL_SITE_DIR}" -P "${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake"
  DEPENDS brenol ${brenol_web_page} ${brenol_web_icons} "${brenol_web_title}"
          "${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake"
  COMMENT "Assembling the web site in ${BRENOL_SITE_DIR}")
add_custom_target(brenol-site ALL DEPENDS ${brenol_site_files})
set_property(TARGET brenol APPEND PROPERTY ADDITIONAL_CLEAN_FILES
             "$<TARGET_FILE_DIR:brenol>/brenol.wasm" "$<TARGET_FILE_DIR:brenol>/brenol.data")
