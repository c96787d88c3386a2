# Writes the source of one batch of test programs (cmake -P):
#   -DOUTPUT=<file.cpp> -DSOURCES=<tst_a.cpp|tst_b.cpp|...>
#
# A batch compiles several tst_*.cpp as one unit and links them into one
# executable, which runs the test named by its first argument as the program
# of that name would have run it: one test class per process, as before. The
# headers and the templates the tests share are compiled once per batch.
#
# Each test keeps to itself: its file is included inside a namespace of its own
# (acc_batch_<name>), so helpers of the same name in two tests never meet. The
# headers a test includes are included first, outside every namespace; the
# test's own includes then find them already read. Qt Test's main becomes the
# test's accTestMain, which the batch's main calls. Q_DECLARE_METATYPE is left
# out inside a test (it must stand outside any namespace; Qt 6 knows every
# copyable type without it) and a macro a test defines ends with its file.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" SOURCES "${SOURCES}")

# Paths relative to the batch's own folder: a compile in another checkout of
# the project reads the same text, so the compiler cache serves it.
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)

set(hoisted "")
set(bodies "")
set(names "")
foreach(source IN LISTS SOURCES)
  get_filename_component(name "${source}" NAME_WE)
  get_filename_component(dir "${source}" DIRECTORY)
  list(APPEND names ${name})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*(include|define)[ \t]")
  set(undefs "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
      string(APPEND undefs "#undef ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      list(APPEND hoisted "#include <${CMAKE_MATCH_1}>")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "\\.(moc|cpp)$")
        # The test's own moc output: its classes, inside its namespace.
      elseif(EXISTS "${dir}/${header}")
        # Beside the test: the same file as the test's own include names.
        file(RELATIVE_PATH beside "${output_dir}" "${dir}/${header}")
        list(APPEND hoisted "#include \"${beside}\"")
      else()
        list(APPEND hoisted "#include \"${header}\"")
      endif()
    endif()
  endforeach()
  file(RELATIVE_PATH included "${output_dir}" "${source}")
  string(APPEND bodies
    "namespace acc_batch_${name} {\n"
    "#include \"${included}\"\n"
    "} // namespace acc_batch_${name}\n"
    "${undefs}\n")
endforeach()
list(REMOVE_DUPLICATES hoisted)
list(JOIN hoisted "\n" hoisted)

set(dispatch "")
foreach(name IN LISTS names)
  string(APPEND dispatch
    "        if (name == \"${name}\")\n"
    "            return acc_batch_${name}::accTestMain(argc - 1, argv + 1);\n")
endforeach()
list(JOIN names " " list)

set(text "// Written by tests/acc_test_batch.cmake: one batch of test programs.
#include <QtCore/qmetatype.h>
#include <QtTest/qtest.h>

#include <cstdio>
#include <memory>
#include <string_view>

${hoisted}

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...) \\
    int accTestMain(int argc, char *argv[]) \\
    { \\
        QTest::Internal::callInitMain<TestObject>(); \\
        __VA_ARGS__ \\
        TestObject test; \\
        return QTest::qExec(&test, argc, argv); \\
    }
#undef Q_DECLARE_METATYPE
#define Q_DECLARE_METATYPE(...)

${bodies}
// The test named by the first argument, run with that name as the program's.
int main(int argc, char *argv[])
{
    if (argc > 1) {
        const std::string_view name = argv[1];
${dispatch}    }
    std::fprintf(stderr, \"Name the test to run: ${list}\\n\");
    return 2;
}
")

# Written only when it changes: an unchanged batch is not compiled again.
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
