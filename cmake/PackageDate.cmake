# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). Every date the Debian package holds,
# of its files and of its archives' members, is SOURCE_DATE_EPOCH when given; else it is the date
# of the checkout's last commit, so that two packages built from one commit are the same to the
# byte. Outside a checkout the dates are those of the build.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CMAKE_CURRENT_LIST_DIR}/.." log -1 --format=%ct
                    OUTPUT_VARIABLE commit_date OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND commit_date MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${commit_date}")
    endif()
endif()
