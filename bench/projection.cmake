# The loaded-file run uses the engine tests' couple file, which needs nothing
# of the test framework.
amb_bench(bench_projection
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/projection.cpp ${PROJECT_SOURCE_DIR}/tests/calc/engine/couple_file_fixture.cpp
    LIBS amb_calc)
target_include_directories(bench_projection PRIVATE ${PROJECT_SOURCE_DIR}/tests)
