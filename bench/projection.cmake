amb_bench(bench_projection SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/projection.cpp LIBS amb_calc)
