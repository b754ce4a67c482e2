amb_bench(bench_engine SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine.cpp LIBS amb_calc)
