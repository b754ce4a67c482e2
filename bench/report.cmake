amb_bench(bench_report SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report.cpp LIBS amb_app Qt6::Widgets)
