# Runs the include-direction check over a small source tree made here, one
# case a file: cmake -P cmake/include_layers_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/include_layers.cmake)

set(root "${CMAKE_CURRENT_BINARY_DIR}/include_layers_test_src")
file(REMOVE_RECURSE "${root}")
foreach(d base platform platform/qt readers data data/ui chart shell shell/ui)
  file(MAKE_DIRECTORY "${root}/${d}")
endforeach()

# file | include | expected: ok or wrong
set(cases
  "base/a.cpp|base/b.h|ok"
  "base/a.cpp|platform/b.h|wrong"
  "data/a.cpp|readers/b.h|ok"
  "readers/a.cpp|data/b.h|wrong"
  "chart/a.cpp|shell/b.h|wrong"
  "data/a.cpp|data/ui/b.h|wrong"
  "platform/a.cpp|platform/qt/b.h|wrong"
  "platform/qt/a.cpp|platform/b.h|ok"
  "platform/qt/a.cpp|platform/qt/b.h|ok"
  "platform/qt/a.cpp|readers/b.h|wrong"
  "platform/qt/a.cpp|shell/ui/b.h|wrong"
  "data/ui/a.cpp|shell/b.h|wrong"
  "data/ui/a.cpp|chart/b.h|ok"
  "shell/ui/a.cpp|shell/b.h|ok"
  "data/ui/a.cpp|platform/qt/b.h|ok"
  "data/ui/a.cpp|data/ui/b.h|ok"
  "data/ui/a.cpp|shell/ui/b.h|wrong"
  "shell/ui/a.cpp|data/ui/b.h|ok"
  "data/a.cpp|b.h|ok"
  "data/a.cpp|gtest/gtest.h|ok"
  "main.cpp|shell/ui/b.h|ok")

set(failed 0)
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 src)
  list(GET parts 1 inc)
  list(GET parts 2 expected)
  file(WRITE "${root}/${src}" "// case\n#include <vector>\n  #  include \"${inc}\"  // why\n")
  halvane_include_layer_errors("${root}" "${root}/${src}" errors)
  if(errors)
    set(got wrong)
  else()
    set(got ok)
  endif()
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "${src} including ${inc}: expected ${expected}, got ${got} ${errors}")
    math(EXPR failed "${failed} + 1")
  elseif(errors AND NOT errors MATCHES "${src} includes \"${inc}\"")
    message(SEND_ERROR "the message names neither the file nor the include: ${errors}")
  endif()
endforeach()

# A source in a folder that is no layer is refused with a clear message.
file(MAKE_DIRECTORY "${root}/elsewhere")
file(WRITE "${root}/elsewhere/a.cpp" "\n")
halvane_include_layer_errors("${root}" "${root}/elsewhere/a.cpp" errors)
if(NOT errors MATCHES "no layer")
  message(SEND_ERROR "a folder outside the layers passed: ${errors}")
endif()
file(REMOVE_RECURSE "${root}")
