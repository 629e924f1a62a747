# kob_folder_library(folder [below]): every .cpp of the folder (main.cpp excepted)
# becomes the static library kob_<folder>, linked to the library of the folder below it.
# Headers are included by their path from the top: #include "platform/files.h".
function(kob_folder_library folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _sources)
    # A folder without code yet still gives a library, so that the chain holds.
    set(_sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(kob_${folder} STATIC ${_sources})
  target_include_directories(kob_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARGN)
    target_link_libraries(kob_${folder} PUBLIC ${ARGN})
  endif()
endfunction()

# kob_layer_checks(folders...): for each folder a small program that links every object
# of its library with only the libraries below it. A call from a folder into a folder
# above it leaves a symbol undefined there, and the build fails.
function(kob_layer_checks)
  foreach(folder IN LISTS ARGN)
    add_executable(kob_layer_${folder} ${PROJECT_SOURCE_DIR}/cmake/layer_main.cpp)
    target_link_libraries(kob_layer_${folder} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kob_${folder}>")
    set_target_properties(kob_layer_${folder} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layers)
  endforeach()
endfunction()

# Host libraries the platform layer needs; only platform/ sources use them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
find_package(Threads REQUIRED)
set(KOB_PLATFORM_LINK PkgConfig::NCURSESW PkgConfig::PCRE2 Threads::Threads)
# The archive library reads tar, compressed tar and 7z for the archive readers.
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)

# kob_tool(target OUTPUT_NAME name SOURCES ... [LIBRARIES ...]): a companion program,
# built into the directory that holds kob under the host name the DOS PATH will find. It
# links the host layer and the folder libraries it names.
function(kob_tool target)
  cmake_parse_arguments(T "" "OUTPUT_NAME" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE kob_platform ${T_LIBRARIES})
  if(T_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${T_OUTPUT_NAME} SUFFIX "")
  endif()
  set_property(GLOBAL APPEND PROPERTY KOB_TOOL_TARGETS ${target})
endfunction()
