# The window side of the core's hooks and the support services of the Help menu.
target_sources(tessaline_gui PRIVATE
    UAboutForm.cpp UAboutForm.h UAboutForm.ui
    UExceptionReportForm.cpp UExceptionReportForm.h UExceptionReportForm.ui
    UHelpForm.cpp UHelpForm.h UHelpForm.ui
    ULogForm.cpp ULogForm.h ULogForm.ui
    USupportServices.cpp USupportServices.h
    UWindowInteraction.cpp UWindowInteraction.h
)

# The help window's pages, compiled in so that they always match the program; they keep their places
# in the source tree, so that their links between each other work.
qt_add_resources(tessaline_gui tessaline_help
    PREFIX /help
    BASE ${PROJECT_SOURCE_DIR}
    FILES
        ${PROJECT_SOURCE_DIR}/README.md
        ${PROJECT_SOURCE_DIR}/docs/architecture.md
        ${PROJECT_SOURCE_DIR}/docs/command-line.md
        ${PROJECT_SOURCE_DIR}/docs/config-ini.md
        ${PROJECT_SOURCE_DIR}/docs/connecting.md
        ${PROJECT_SOURCE_DIR}/docs/oracle-scripts.md
        ${PROJECT_SOURCE_DIR}/docs/performance.md
        ${PROJECT_SOURCE_DIR}/docs/reliability.md
        ${PROJECT_SOURCE_DIR}/docs/scheduling.md
        ${PROJECT_SOURCE_DIR}/docs/session-files.md
        ${PROJECT_SOURCE_DIR}/docs/type-mapping.md
)
