amb_bench(bench_files SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/files.cpp LIBS amb_calc amb_data Qt6::Core)
target_include_directories(bench_files PRIVATE ${PROJECT_SOURCE_DIR}/tests)
