# kob_folder_library(folder [USES folder...]): one row of the layer table. Every .cpp of
# the folder (main.cpp excepted) becomes the static library kob_<folder>, linked to the
# libraries of the folders it uses, each of which must have a row already. Headers are
# included by their path from the top: #include "platform/files.h".
function(kob_folder_library folder)
  cmake_parse_arguments(F "" "" "USES" ${ARGN})
  if(F_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kob_folder_library(${folder}): unexpected ${F_UNPARSED_ARGUMENTS}")
  endif()
  get_property(_declared GLOBAL PROPERTY KOB_FOLDERS)
  foreach(used IN LISTS F_USES)
    if(NOT used IN_LIST _declared)
      message(FATAL_ERROR "kob_folder_library(${folder}): ${used} has no row above this one")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KOB_FOLDERS ${folder})
  file(GLOB _sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _sources)
    # A folder without code yet still gives a library, so that its users link.
    set(_sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(kob_${folder} STATIC ${_sources})
  target_include_directories(kob_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
  list(TRANSFORM F_USES PREPEND kob_)
  target_link_libraries(kob_${folder} PUBLIC ${F_USES})
endfunction()

# kob_layer_checks(): for each folder of the table a small program that links every
# object of its library with only the libraries it uses. A call into a folder the folder
# does not use leaves a symbol undefined there, and the build fails. The build also runs
# scripts/check-layers.sh whenever a source, the table or the script changes, before any
# folder library is compiled.
function(kob_layer_checks)
  get_property(_folders GLOBAL PROPERTY KOB_FOLDERS)
  set(_files)
  foreach(folder IN LISTS _folders)
    add_executable(kob_layer_${folder} ${PROJECT_SOURCE_DIR}/cmake/layer_main.cpp)
    target_link_libraries(kob_layer_${folder} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kob_${folder}>")
    set_target_properties(kob_layer_${folder} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layers)
    file(GLOB_RECURSE _folder_files CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND _files ${_folder_files})
  endforeach()
  set(_stamp ${CMAKE_BINARY_DIR}/layers/includes.checked)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-layers.sh
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_files} ${PROJECT_SOURCE_DIR}/scripts/check-layers.sh
            ${PROJECT_SOURCE_DIR}/CMakeLists.txt
    COMMENT "Checking each folder's includes against the folders it uses"
    VERBATIM)
  add_custom_target(kob_layer_includes DEPENDS ${_stamp})
  foreach(folder IN LISTS _folders)
    add_dependencies(kob_${folder} kob_layer_includes)
  endforeach()
endfunction()

# Host libraries the platform layer needs; only platform/ sources use them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
find_package(Threads REQUIRED)
set(KOB_PLATFORM_LINK PkgConfig::NCURSESW PkgConfig::PCRE2 Threads::Threads ${CMAKE_DL_LIBS})
# The archive library reads tar, compressed tar and 7z for the archive readers; it is
# loaded while kob runs, and only the tests that write archives link it.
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
