amb_bench(bench_editors SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/editors.cpp LIBS amb_ui_editors Qt6::Widgets)
