amb_bench(bench_files SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/files.cpp LIBS amb_calc amb_data Qt6::Core)
