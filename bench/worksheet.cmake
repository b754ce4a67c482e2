amb_bench(bench_worksheet SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/worksheet.cpp LIBS amb_ui_worksheet Qt6::Widgets)
