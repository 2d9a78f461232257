# One precompiled header for the whole tree: the standard library and JSON headers that nearly
# every file includes (a component's file preprocesses to some 140k lines, mostly these).
# rodovia_use_precompiled_headers() gives it to every C++ target defined so far; the test programs
# get a second one that adds GoogleTest. Both are built once and reused by every target, so the
# targets must share their compile flags (they do: the flags are set once, at the top).
set(RODOVIA_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <functional> <map> <memory> <optional>
  <string> <string_view> <unordered_map> <utility> <variant> <vector> <nlohmann/json.hpp>)

add_library(rodovia_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/precompiled_headers.cpp)
target_link_libraries(rodovia_pch PRIVATE nlohmann_json::nlohmann_json)
target_precompile_headers(rodovia_pch PRIVATE ${RODOVIA_PCH_HEADERS})

add_library(rodovia_test_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/precompiled_headers.cpp)
target_link_libraries(rodovia_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gmock)
target_precompile_headers(rodovia_test_pch PRIVATE ${RODOVIA_PCH_HEADERS} <gtest/gtest.h>
                          <gmock/gmock.h>)

function(rodovia_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    rodovia_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(rodovia_use_precompiled_headers)
  rodovia_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "^rodovia(_test)?_pch$")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(libs AND "GTest::gtest_main" IN_LIST libs)
      target_precompile_headers(${target} REUSE_FROM rodovia_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM rodovia_pch)
    endif()
  endforeach()
endfunction()
