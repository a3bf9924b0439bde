# Scheduled tasks: repetitions, the run script, crontab texts and systemd units, over a stand-in crontab.
tessaline_add_tests(scheduling_tests SOURCES
    SchedulingTestSupport.h
    UCronTaskSchedulerTest.cpp
    UScheduledTaskTest.cpp
)

# The same scheduler on the real crontab of a throw-away user (root only; skipped with its reason),
# running a batch file that the program itself made over two SQLite databases.
tessaline_add_tests(scheduling_crontab_tests SOURCES
    CronTaskRealTest.cpp
    SchedulingTestSupport.h
    LABELS server
)
target_compile_definitions(scheduling_crontab_tests PRIVATE TESSALINE_PROGRAM="$<TARGET_FILE:tessaline>")
add_dependencies(scheduling_crontab_tests tessaline)
