# The walk over every page the shell offers, in five languages at two window
# sizes, takes minutes in the sanitiser build on a busy machine.
set_tests_properties(tst_acc_page_texts PROPERTIES TIMEOUT 1200)
