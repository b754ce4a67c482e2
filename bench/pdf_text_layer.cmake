# A 1,000-page report written to PDF: the text layer's correction of Qt's
# file alone, and the whole save.
amb_bench(bench_pdf_text_layer SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pdf_text_layer.cpp LIBS amb_platform Qt6::Gui)
target_include_directories(bench_pdf_text_layer PRIVATE ${PROJECT_SOURCE_DIR}/tests)
