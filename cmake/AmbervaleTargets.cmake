# Build options shared by every target of the project, applied per target.
add_library(amb_build_options INTERFACE)
target_compile_options(amb_build_options INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2)
target_compile_definitions(amb_build_options INTERFACE
    QT_NO_KEYWORDS_FOR_EMIT QT_NO_CAST_FROM_BYTEARRAY)
if(AMB_SANITIZE)
    # The sanitizers are meant to run at -O1: their reports and the debug
    # lines in them stay whole, and the checked program runs about twice as
    # fast as at -O0. At -O1 under the sanitizers GCC 12 warns that a
    # QString inside a std::variant may be used uninitialized wherever a
    # Variant is moved: its own known false alarm. The optimised builds keep
    # the warning.
    target_compile_options(amb_build_options INTERFACE
        -O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
        -Wno-maybe-uninitialized)
    target_link_options(amb_build_options INTERFACE -fsanitize=address,undefined)
endif()

# amb_area_library(NAME dir LIBS ... [EXCLUDE subdir ...])
# One static library per source folder. Its sources are every .cpp below the
# folder, less the excluded subfolders (which form libraries of their own).
function(amb_area_library name dir)
    cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.qrc")
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${dir}/${ex}/")
    endforeach()
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(cpp)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE amb_build_options)
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    endif()
endfunction()

# amb_load_tls_libraries_at_start(target)
# Qt's JPEG image plugin, loaded when a picture is written into a PDF, brings
# in libjpeg, whose SIMD flag is thread-local. A library opened at run time
# gets its thread-local block from malloc. GCC 12's AddressSanitizer takes the
# block's bounds from the 16 bytes before it whenever the block starts 16
# bytes into a page (where C libraries before 2.34 put a header); today those
# bytes are the allocator's own, the range is made up, and the leak check at
# exit crashes reading it, in runs whose addresses happen to fall that way.
# Loading libjpeg with the program puts its thread-local data in the static
# block the checker knows; the plugin then finds the library already loaded.
# libcurl, which the program loads at its first transfer, brings in GnuTLS,
# p11-kit and com_err, which keep thread-local data too.
function(amb_load_tls_libraries_at_start target)
    find_library(AMB_JPEG_RUNTIME NAMES jpeg libjpeg.so.62)
    if(AMB_JPEG_RUNTIME)
        target_link_libraries(${target} PRIVATE "-Wl,--push-state,--no-as-needed" ${AMB_JPEG_RUNTIME}
            "-Wl,--pop-state")
    endif()
    target_link_libraries(${target} PRIVATE "-Wl,--push-state,--no-as-needed" CURL::libcurl "-Wl,--pop-state")
endfunction()

# add_unit_test(NAME name SOURCES ... LIBS ... [SHARDS n] [COST seconds])
# One test executable, run by CTest as n shards (GoogleTest's own sharding:
# each shard runs every n-th case), so that `ctest -j` keeps the cores busy
# with a few processes rather than one process per case. Each shard runs
# headless, in the C locale, under the sanitizers of the build; a failing
# shard's output names the failed cases. One case by hand, from build/test:
#   QT_QPA_PLATFORM=offscreen AMB_TEST_DATA=$PWD/../../tests/data \
#       tests/test_app --gtest_filter='Suite.Case'
# COST is about the seconds a shard takes in a parallel run. CTest starts the
# costliest tests first; a fresh build has no times of its own yet (later
# runs go by the times CTest measured), and without costs it would start
# them in the order they are declared, the longest programs last.
function(add_unit_test)
    cmake_parse_arguments(ARG "" "NAME;SHARDS;COST" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} amb_test_support GTest::gtest GTest::gmock
        amb_build_options)
    # Tests read fixtures from the checkout. Only the targets that need the
    # checkout's path get it, so the compiler cache serves other clones too.
    target_compile_definitions(${ARG_NAME} PRIVATE AMB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # A test program starts once a shard, and some cases start it again as a
    # child. Linked at a fixed address, it starts without the loader first
    # writing a moved address into every pointer of its data: under the
    # sanitizers the largest holds over four million, some 25,000 pages
    # copied on every start (0.4 s of its 0.9).
    target_link_options(${ARG_NAME} PRIVATE -no-pie)
    if(AMB_SANITIZE)
        amb_load_tls_libraries_at_start(${ARG_NAME})
        # The program names the leaks to leave unreported itself, so that it
        # passes however it is started, by CTest or by hand.
        target_sources(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src/LeakSuppressions.cpp)
    endif()
    # The sanitizer's allocator keeps the memory freed by a test program
    # instead of handing it back to the system every few seconds: given
    # back, it is faulted in again page by page, which with the programs
    # running side by side cost about a fifth of the test step. What is
    # checked is the same; freed memory still waits out its quarantine.
    set(environment
        "QT_QPA_PLATFORM=offscreen" "LANG=C.UTF-8" "LC_ALL=C.UTF-8"
        "AMB_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_release_to_os_interval_ms=-1"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        set(test_name "${ARG_NAME}/${index}")
        add_test(NAME ${test_name} COMMAND ${ARG_NAME})
        set_tests_properties(${test_name} PROPERTIES
            TIMEOUT 300
            COST ${ARG_COST}
            ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
endfunction()
