# cmake -DOUT=header -DNAME=MACRO -DFILES="a|b|..." -P hash_files.cmake
# Writes `#define NAME "<sha256 of the files' names and contents>"` to OUT, and leaves OUT
# alone when the hash is what it holds already (so dependants do not rebuild for nothing).
set(_all "")
string(REPLACE "|" ";" _files "${FILES}")
foreach(_f ${_files})
    file(SHA256 "${_f}" _h)
    string(APPEND _all "${_f}:${_h}\n")
endforeach()
string(SHA256 _sum "${_all}")
set(_text "#pragma once\n#define ${NAME} \"${_sum}\"\n")
if(EXISTS "${OUT}")
    file(READ "${OUT}" _old)
    if(_old STREQUAL _text)
        return()
    endif()
endif()
file(WRITE "${OUT}" "${_text}")
