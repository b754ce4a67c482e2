# Start-up against its floor: the real program and a bare main window, each
# started as a process of its own. The bare window is not a benchmark itself.
add_executable(startup_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/startup_bare_window.cpp)
target_link_libraries(startup_bare_window PRIVATE Qt6::Widgets amb_build_options)
amb_bench(bench_startup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/startup.cpp LIBS Qt6::Core)
add_dependencies(bench_startup ambervale startup_bare_window)
target_compile_definitions(bench_startup PRIVATE AMB_PROGRAM="$<TARGET_FILE:ambervale>"
    AMB_BARE_WINDOW="$<TARGET_FILE:startup_bare_window>" AMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
