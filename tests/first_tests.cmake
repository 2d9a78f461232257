# Read by ctest after the discovered tests of a folder (tests/CMakeLists.txt): the longest single
# tests, which start first so that none of them ends a parallel run alone. A name that is not in
# the folder read is passed over.
set_tests_properties(
  # The whole journey: minutes under the sanitizers.
  Journey.TheAutopilotPlaysTheWholeGameByItsRulesAndTheSaveKeepsTheResult
  # Every screen at every size: two minutes under ThreadSanitizer.
  Layout.EveryScreenFitsEveryScreenSize
  PROPERTIES COST 1000)
