# Run by CPack on the packages it made (CPACK_POST_BUILD_SCRIPTS): mends what
# CMake 3.25's DEB generator gets wrong.
#  - A -dbgsym package lists its files in md5sums by their paths in the build
#    tree; they are listed by their paths in the package again, and the
#    package gets /usr/share/doc/NAME-dbgsym, a link to its program package's
#    folder, as Debian's debug packages have.
#  - BrivexWindow.so lies below /usr/lib, so CPack takes it for a shared
#    library and has brivex run ldconfig when installed and removed; but the
#    viewer loads that module by its path, so those scripts go. The one
#    package with a library the dynamic linker looks for, libvarnel-help1,
#    has its scripts go too: its trigger renews the linker's cache instead.
find_program(dpkg_deb NAMES dpkg-deb REQUIRED)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} ended with ${status}")
  endif()
endfunction()

# CPack's scripts, exactly; a script that does more is kept.
set(ldconfig_postinst "#!/bin/sh\n\nset -e\n\nif [ \"\$1\" = \"configure\" ]; then\n\tldconfig\nfi\n")
string(REPLACE configure remove ldconfig_postrm "${ldconfig_postinst}")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  string(REGEX REPLACE "_.*" "" name ${name})
  set(root ${CPACK_TOPLEVEL_DIRECTORY}/mend/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}/mend)
  run(${dpkg_deb} --raw-extract ${package} ${root})
  set(changed FALSE)

  if(package MATCHES "\\.ddeb$")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/usr/*)
    list(SORT files)
    set(md5sums "")
    foreach(file IN LISTS files)
      file(MD5 ${root}/${file} sum)
      string(APPEND md5sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE ${root}/DEBIAN/md5sums "${md5sums}")
    string(REGEX REPLACE "-dbgsym$" "" program_package ${name})
    file(MAKE_DIRECTORY ${root}/usr/share/doc)
    file(CREATE_LINK ${program_package} ${root}/usr/share/doc/${name} SYMBOLIC)
    set(changed TRUE)
  endif()

  foreach(script IN ITEMS postinst postrm)
    if(EXISTS ${root}/DEBIAN/${script})
      file(READ ${root}/DEBIAN/${script} text)
      if(text STREQUAL "${ldconfig_${script}}")
        file(REMOVE ${root}/DEBIAN/${script})
        set(changed TRUE)
      endif()
    endif()
  endforeach()

  if(changed)
    run(${dpkg_deb} --root-owner-group -Zxz --build ${root} ${package})
  endif()
  file(REMOVE_RECURSE ${root})
endforeach()
