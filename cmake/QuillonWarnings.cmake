# quillon_warnings: the warning set every target of the project builds with.
add_library(quillon_warnings INTERFACE)
target_compile_options(quillon_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                               $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(QUILLON_WERROR)
  target_compile_options(quillon_warnings INTERFACE -Werror)
endif()

# The core (model, schema, devicelink, audio) must never see a Qt header. quillon_core_library()
# makes such a library and keeps Qt's include paths out of it.
function(quillon_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC quillon_warnings)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# quillon_gtest(name [OWN_MAIN] SOURCES ... LIBS ... [PROPERTIES ...]): a GoogleTest binary registered with CTest.
function(quillon_gtest name)
  cmake_parse_arguments(QT "OWN_MAIN" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${QT_SOURCES})
  target_link_libraries(${name} PRIVATE ${QT_LIBS} GTest::gtest quillon_warnings)
  if(NOT QT_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${QT_PROPERTIES})
endfunction()
