# The layer check reads the sources themselves: it is told where they are.
set_property(TEST tst_acc_layers APPEND PROPERTY ENVIRONMENT
  "ACC_SOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/../../src")
# The fixed-wait check reads the tests themselves.
set_property(TEST tst_acc_fixed_waits APPEND PROPERTY ENVIRONMENT
  "ACC_TESTS_DIR=${CMAKE_CURRENT_LIST_DIR}/..")
