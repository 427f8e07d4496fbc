# When a folder's file list changes, moc must scan it again; its own
# timestamp does not notice new headers, so drop the timestamp then.
function(rv_refresh_autogen name files)
  string(MD5 _hash "${files}")
  if(DEFINED RV_FILES_${name} AND NOT "${RV_FILES_${name}}" STREQUAL "${_hash}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
  set(RV_FILES_${name} "${_hash}" CACHE INTERNAL "")
endfunction()

# One static library per source folder; every .cpp in the folder belongs to it,
# so adding a class never means editing a CMake file.
function(rv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src})
  rv_refresh_autogen(${name} "${_src}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One test program per test folder, registered with CTest. SUB_DOC_STAND_INS:
# its settings documents take stand-ins for the sub-documents whose subsystem
# a test does not register (tests/main/SubDocStandIns.cpp).
function(rv_test name)
  cmake_parse_arguments(ARG "SUB_DOC_STAND_INS" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  rv_refresh_autogen(${name} "${_src}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} rv_testsupport GTest::gmock)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/main/TestMain.cpp)
  if(ARG_SUB_DOC_STAND_INS)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/main/SubDocStandIns.cpp)
  endif()
  target_compile_definitions(${name} PRIVATE RV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" RV_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures" RV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
