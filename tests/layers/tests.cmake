# The layer check reads the sources themselves: it is told where they are.
set_property(TEST tst_acc_layers APPEND PROPERTY ENVIRONMENT
  "ACC_SOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/../../src")

# No two sources of one library share a file-local name: the unity build
# (ACC_UNITY) compiles them in batches that shift as files come and go. The
# check reads the sources each library batches (those not built alone),
# whether or not this build batches them.
set(acc_batched "")
foreach(library acc_api acc_ui acc_standin acc_test_support)
  get_target_property(sources ${library} SOURCES)
  get_target_property(folder ${library} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(alone ${source} DIRECTORY ${folder} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT alone)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
      string(APPEND acc_batched "${library} ${source}\n")
    endif()
  endforeach()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/acc_batched_sources.txt "${acc_batched}")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acc_file_local_names
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-file-local-names
    ${CMAKE_BINARY_DIR}/acc_batched_sources.txt)
add_test(NAME acc_file_local_names_reader
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-file-local-names --self-test)

# The fixed-wait check reads the tests themselves.
set_property(TEST tst_acc_fixed_waits APPEND PROPERTY ENVIRONMENT
  "ACC_TESTS_DIR=${CMAKE_CURRENT_LIST_DIR}/..")
