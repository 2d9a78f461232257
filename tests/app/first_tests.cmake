# Read by ctest after app_tests' tests are discovered (tests/CMakeLists.txt): the whole journey is
# the longest test of all, so it starts first.
set_tests_properties(
  Journey.TheAutopilotPlaysTheWholeGameByItsRulesAndTheSaveKeepsTheResult PROPERTIES COST 1000)
