# cmake --install into a temporary prefix: the files where Linux puts them, the desktop
# entry and the metainfo valid, the MIME type of .4gp files, the programs started from
# the installed tree.
include(${CHECKS})
require_tool("${DESKTOP_FILE_VALIDATE}" desktop-file-validate)
require_tool("${APPSTREAMCLI}" appstreamcli)
require_tool("${UPDATE_MIME_DATABASE}" update-mime-database)
require_tool("${CONVERT}" "ImageMagick convert")

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run_checked(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(id io.github.trevalk.Trevalk)
foreach(file ${BINDIR}/Trevalk ${BINDIR}/trevalk-cli ${BINDIR}/trevalk-solver
             share/trevalk/lang.cfg share/trevalk/book.4bk share/trevalk/book.sbk
             share/trevalk/Trevalk.hlp share/trevalk/Trevalk-English.hlp share/trevalk/README.md share/trevalk/Red.bmp
             share/trevalk/Trevalk-Info.html share/trevalk/Trevalk-Info-English.html
             share/trevalk/Red@2x.bmp share/trevalk/btnNew@2x.png
             share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
             share/mime/packages/${id}.xml
             share/icons/hicolor/48x48/apps/${id}.png share/icons/hicolor/256x256/apps/${id}.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

run_checked(${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${id}.desktop)
if(run_output)
  message(FATAL_ERROR "desktop-file-validate: ${run_output}")
endif()
run_checked(${APPSTREAMCLI} validate --no-net --no-color ${prefix}/share/metainfo/${id}.metainfo.xml)

# The MIME database built from the installed package file knows .4gp files, and the
# desktop entry opens that type.
run_checked(${UPDATE_MIME_DATABASE} ${prefix}/share/mime)
file(READ ${prefix}/share/mime/globs2 globs)
if(NOT globs MATCHES "application/x-trevalk-position:\\*\\.4gp")
  message(FATAL_ERROR "the MIME database has no glob for .4gp:\n${globs}")
endif()
file(READ ${prefix}/share/applications/${id}.desktop entry)
if(NOT entry MATCHES "\nMimeType=application/x-trevalk-position;\n" OR NOT entry MATCHES "\nExec=Trevalk %f\n")
  message(FATAL_ERROR "the desktop entry does not open .4gp files")
endif()

check_programs_answer(${prefix})
check_window_start(${prefix} ${WORK_DIR})
message(STATUS "installed into ${prefix}: all checks passed")
