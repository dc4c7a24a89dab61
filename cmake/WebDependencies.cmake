# The libraries of the browser build (emscripten), under the same target names the desktop build
# gets from find_package, so engine/ and game/ link the same way on both.

# Header-only libraries come from Debian's headers, seen through a folder that holds only them:
# putting the host's /usr/include on the path would mix its C library into the browser's.
set(VELMORA_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VELMORA_HOST_HEADERS})
foreach(dir fmt nlohmann rapidjson glm stb)
    if(NOT EXISTS /usr/include/${dir})
        message(FATAL_ERROR "The web build needs Debian's /usr/include/${dir} (tools/packages.txt)")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${VELMORA_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${VELMORA_HOST_HEADERS})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${VELMORA_HOST_HEADERS})
add_library(RapidJSON::RapidJSON INTERFACE IMPORTED)
target_include_directories(RapidJSON::RapidJSON SYSTEM INTERFACE ${VELMORA_HOST_HEADERS})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${VELMORA_HOST_HEADERS})

# The toolchain's C++ library names the coroutine support as it was before C++20.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)

# SQLite from its amalgamation, which npm brings with better-sqlite3 (package.json; the native
# addon itself is never built: bootstrap installs with --ignore-scripts).
set(VELMORA_SQLITE_SOURCE ${PROJECT_SOURCE_DIR}/node_modules/better-sqlite3/deps/sqlite3)
if(NOT EXISTS ${VELMORA_SQLITE_SOURCE}/sqlite3.c)
    message(FATAL_ERROR "The web build needs SQLite's amalgamation in ${VELMORA_SQLITE_SOURCE} (tools/bootstrap runs npm ci)")
endif()
enable_language(C)
add_library(velmora_sqlite STATIC ${VELMORA_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(velmora_sqlite SYSTEM PUBLIC ${VELMORA_SQLITE_SOURCE})
# One thread, no extensions to load: the page runs the game on the browser's main thread.
target_compile_definitions(velmora_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
set_target_properties(velmora_sqlite PROPERTIES LINKER_LANGUAGE C)
add_library(SQLite::SQLite3 ALIAS velmora_sqlite)

# No threads in the page: the writer and the web client work on the main thread.
add_library(Threads::Threads INTERFACE IMPORTED)

# HarfBuzz from Debian's source of the same release the desktop links (tools/web/build fetches and
# checks it), built as its single-file amalgamation, so Thai and Russian shape as on the desktop.
set(VELMORA_HARFBUZZ_SOURCE ${CMAKE_BINARY_DIR}/../web-deps/harfbuzz-6.0.0/src)
if(NOT EXISTS ${VELMORA_HARFBUZZ_SOURCE}/harfbuzz.cc)
    message(FATAL_ERROR "The web build needs HarfBuzz's source in ${VELMORA_HARFBUZZ_SOURCE} (tools/web/build fetches it)")
endif()
add_library(velmora_harfbuzz STATIC ${VELMORA_HARFBUZZ_SOURCE}/harfbuzz.cc)
target_include_directories(velmora_harfbuzz SYSTEM PUBLIC ${VELMORA_HARFBUZZ_SOURCE})
target_compile_definitions(velmora_harfbuzz PRIVATE HB_NO_MT)
target_compile_options(velmora_harfbuzz PRIVATE -w)
add_library(PkgConfig::HARFBUZZ ALIAS velmora_harfbuzz)

# The game catches what its readers throw (a bad JSON file is an error line, not a crash).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
