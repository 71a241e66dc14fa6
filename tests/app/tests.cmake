# The fast forms against the plain ones once more in a process held to one core, where the
# worker pool runs the caller's thread alone unless a test asks for more.
add_test(NAME fast_forms_on_one_core
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/on_one_core.sh $<TARGET_FILE:tests_app>
                 --gtest_filter=FastCommands*)
set_tests_properties(fast_forms_on_one_core PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME worker_pool_on_one_core
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/on_one_core.sh $<TARGET_FILE:tests_base>)
set_tests_properties(fast_forms_on_one_core worker_pool_on_one_core PROPERTIES TIMEOUT 300)
