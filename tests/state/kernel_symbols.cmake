# The units of the batch kernel are compiled for AVX2 and AVX-512; code of
# theirs that the linker could pick for a baseline caller (an inline function
# or template instantiation that a baseline unit also emits, merged by name)
# would run those instructions on a CPU without them. Each unit may define,
# with external linkage, only the function that hands out its kernel, and
# the linker's helpers that hold no vector code. Data (constant tables that
# an unoptimised build emits as unique or weak objects) holds no
# instructions and is the same bytes in every unit.
#
#   cmake -DNM=<nm> -DOBJECTS=<object files> -P kernel_symbols.cmake
set(checked 0)
foreach(object IN LISTS OBJECTS)
  if(NOT object MATCHES "region_batch_avx(2|512)")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  execute_process(COMMAND ${NM} --defined-only --extern-only --demangle ${object}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "vapomatic::detail::Avx(2|512)Kernel\\(\\)$"
       OR line MATCHES " (DW\\.ref\\.__gxx_personality_v0|__clang_call_terminate)$"
       OR line MATCHES "^[0-9a-f]+ [RDBVu] ")
      continue()
    endif()
    message(FATAL_ERROR "${object} exports code a baseline unit may share: ${line}")
  endforeach()
endforeach()
if(NOT checked EQUAL 2)
  message(FATAL_ERROR "expected the two kernel units among the objects, found ${checked}")
endif()
