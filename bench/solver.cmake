amb_bench(bench_solver
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/solver.cpp
    LIBS amb_tools)
target_include_directories(bench_solver PRIVATE ${PROJECT_SOURCE_DIR}/tests)
