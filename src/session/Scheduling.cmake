# Scheduled tasks: the user's crontab or systemd user timers.
target_sources(tessaline_core PRIVATE
    UCronTaskScheduler.cpp UCronTaskScheduler.h
    UScheduledTask.cpp UScheduledTask.h
    USystemdTaskScheduler.cpp USystemdTaskScheduler.h
    UTaskScheduler.cpp UTaskScheduler.h
)
