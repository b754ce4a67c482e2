amb_bench(bench_grid SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/grid.cpp LIBS amb_ui_common Qt6::Widgets)
