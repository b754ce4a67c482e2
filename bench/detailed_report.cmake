# The detailed report of the engine tests' couple file, projected without a
# window, from its snapshot to a PDF.
amb_bench(bench_detailed_report
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/detailed_report.cpp ${PROJECT_SOURCE_DIR}/tests/calc/engine/couple_file_fixture.cpp
    LIBS amb_reports Qt6::Widgets)
target_include_directories(bench_detailed_report PRIVATE ${PROJECT_SOURCE_DIR}/tests)
