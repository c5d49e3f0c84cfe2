# The committed synthesised sounds are what the generator makes now: runs it into OUT (without the
# spoken lines, which need espeak-ng, and the music, whose bytes follow libvorbis's version) and
# compares every WAV it writes with the one in ASSETS.
#   cmake -DGENERATOR=... -DOUT=... -DASSETS=... -P CheckAssets.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GENERATOR} --no-voices --no-music ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ironlap-soundgen failed (${result})")
endif()
file(GLOB made RELATIVE ${OUT} ${OUT}/*.wav)
set(stale "")
foreach(name IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${ASSETS}/${name} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale ${name})
  endif()
endforeach()
list(LENGTH made count)
if(stale)
  message(FATAL_ERROR "assets/sounds differs from what ironlap-soundgen makes now: ${stale}. "
                      "Rebuild the sounds (docs/sounds.md) and commit them.")
endif()
message(STATUS "${count} synthesised sounds match assets/sounds")
