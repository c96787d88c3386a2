# The fuzz target of the JSON readers, replayed over a fixed corpus as a normal
# test (under the sanitisers in the dev build). The libFuzzer build itself is
# the separate project in this folder (CMakeLists.txt, run by run-libfuzzer).
add_executable(acc_json_fuzz_corpus
  ${CMAKE_CURRENT_LIST_DIR}/acc_json_fuzz_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/acc_json_fuzz_corpus.cpp)
target_link_libraries(acc_json_fuzz_corpus PRIVATE acc_api)
add_test(NAME acc_json_fuzz_corpus
  COMMAND acc_json_fuzz_corpus ${CMAKE_CURRENT_LIST_DIR}/corpus 2000)
set_tests_properties(acc_json_fuzz_corpus PROPERTIES TIMEOUT 300)
