# Finishes the web site once its files are in place (cmake -DSITE=folder -P WebSite.cmake):
# names the service worker's cache after every file's content, so that a new build is
# cached anew, and puts a gzip copy beside each file a server may send compressed.
if(NOT IS_DIRECTORY "${SITE}")
  message(FATAL_ERROR "WebSite.cmake: SITE (${SITE}) is not a folder")
endif()

# emscripten's file packager gives brenol.data a random UUID, which only its preload cache
# (not used here) reads: one made from the data's digest makes the same bytes every build.
file(SHA256 "${SITE}/brenol.data" data_digest)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*" "\\1-\\2-\\3-\\4-\\5"
       data_uuid "${data_digest}")
file(READ "${SITE}/brenol.js" script)
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${data_uuid}\""
       script "${script}")
file(WRITE "${SITE}/brenol.js" "${script}")

file(GLOB files RELATIVE "${SITE}" "${SITE}/*")
list(FILTER files EXCLUDE REGEX "(^sw\\.js|\\.gz)$")
list(SORT files)
set(digests "")
set(names "")
foreach(name IN LISTS files)
  file(SHA256 "${SITE}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND names "\"${name}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 BRENOL_SITE_VERSION)
list(JOIN names ", " BRENOL_SITE_FILES)
# web/sw.js was copied as it is; it is its own template.
configure_file("${SITE}/sw.js" "${SITE}/sw.js" @ONLY)

find_program(GZIP gzip REQUIRED)
file(GLOB compressible "${SITE}/*.html" "${SITE}/*.js" "${SITE}/*.wasm" "${SITE}/*.data"
     "${SITE}/*.webmanifest")
# -n: no name or time in the copy, so the same build makes the same bytes.
execute_process(COMMAND "${GZIP}" -9 -n -k -f ${compressible} COMMAND_ERROR_IS_FATAL ANY)
