# The icon check reads the code points the sources write: it is told where
# they are.
set_property(TEST tst_acc_icons APPEND PROPERTY ENVIRONMENT
  "ACC_SOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/../../src")
