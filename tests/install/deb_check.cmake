# cpack -G DEB: the package's file list and dependencies, and the programs started from
# the unpacked package (dpkg-deb -x, nothing installed on the machine).
include(${CHECKS})
require_tool("${DPKG_DEB}" dpkg-deb)
require_tool("${CONVERT}" "ImageMagick convert")

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB -B ${WORK_DIR}/package
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
file(GLOB packages ${WORK_DIR}/package/trevalk_${VERSION}_*.deb)
if(NOT result EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack -G DEB failed (${result}):\n${out}")
endif()
list(GET packages 0 package)

run_checked(${DPKG_DEB} --field ${package} Package Version Section Depends)
set(fields "${run_output}")
foreach(expected "Package: trevalk\n" "Version: ${VERSION}\n" "Section: games\n"
                 "libqt6widgets6 \\(>= " "libqt6gui6 \\(>= " "libqt6core6 \\(>= " "libc6 \\(>= "
                 "libstdc\\+\\+6 \\(>= ")
  if(NOT fields MATCHES "${expected}")
    message(FATAL_ERROR "the package's fields lack '${expected}':\n${fields}")
  endif()
endforeach()

# Debian's own checks: no error (warnings such as missing manual pages are allowed).
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} --allow-root ${package} RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(out MATCHES "(^|\n)E: ")
    message(FATAL_ERROR "lintian reports errors:\n${out}")
  endif()
endif()

run_checked(${DPKG_DEB} --contents ${package})
set(id io.github.trevalk.Trevalk)
foreach(file usr/${BINDIR}/Trevalk usr/${BINDIR}/trevalk-cli usr/${BINDIR}/trevalk-solver
             usr/share/doc/trevalk/copyright usr/share/doc/trevalk/changelog.gz
             usr/share/trevalk/lang.cfg usr/share/trevalk/book.4bk usr/share/trevalk/Red@2x.bmp
             usr/share/applications/${id}.desktop usr/share/metainfo/${id}.metainfo.xml
             usr/share/mime/packages/${id}.xml usr/share/icons/hicolor/48x48/apps/${id}.png
             usr/share/icons/hicolor/256x256/apps/${id}.png)
  string(REPLACE "+" "\\+" pattern "${file}")
  if(NOT run_output MATCHES " \\./${pattern}\n")
    message(FATAL_ERROR "not in the package: /${file}")
  endif()
endforeach()
# Nothing outside /usr, nothing written by the programs (settings files) in it.
string(REGEX MATCHALL " \\./[^\n]*" paths "${run_output}")
foreach(path IN LISTS paths)
  if(NOT path MATCHES "^ \\./(usr/.*)?$" OR path MATCHES "\\.INI$")
    message(FATAL_ERROR "unexpected in the package: ${path}")
  endif()
endforeach()

run_checked(${DPKG_DEB} -x ${package} ${WORK_DIR}/root)
check_programs_answer(${WORK_DIR}/root/usr)
check_window_start(${WORK_DIR}/root/usr ${WORK_DIR})
message(STATUS "${package}: all checks passed")
