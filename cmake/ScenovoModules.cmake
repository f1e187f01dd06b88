# scenovo_core_module(<folder> SOURCES ... [DEPENDS ...])
# Builds the widget-free part of a folder as scenovo_<folder>; scenovo_core links them all.
function(scenovo_core_module folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target scenovo_${folder})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Network ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY SCENOVO_CORE_MODULES ${target})
endfunction()

# scenovo_ui_sources(SOURCES ... [DEPENDS ...])
# Adds a folder's windows and views to scenovo_ui.
function(scenovo_ui_sources)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  target_sources(scenovo_ui PRIVATE ${ARG_SOURCES})
  if(ARG_DEPENDS)
    target_link_libraries(scenovo_ui PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# scenovo_test(<folder> SOURCES ... LIBS ...)
# One GoogleTest program per folder, run offscreen with a private home.
function(scenovo_test folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(target test_${folder})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE scenovo_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    # Discovery at test time splits a list value into separate properties, so
    # ENVIRONMENT holds one entry; the platform plugin and the sanitizer options
    # are set by the test main itself (tests/support/TestMain.cpp). OCR's OpenMP
    # reads its limit when the library loads, before main, hence here.
    PROPERTIES ENVIRONMENT "OMP_THREAD_LIMIT=1"
    TEST_PREFIX "${folder}.")
endfunction()

# scenovo_bench(<name> SOURCES ... LIBS ...)
function(scenovo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
