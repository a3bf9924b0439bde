# Scheduled tasks: repetitions, the run script, crontab texts and systemd units, over a stand-in crontab.
tessaline_add_tests(scheduling_tests SOURCES
    SchedulingTestSupport.h
    UCronTaskSchedulerTest.cpp
    UScheduledTaskTest.cpp
)
