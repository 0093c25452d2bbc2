# `make package`: Debian packages of everything the install rules install,
# built by CPack, one per install component:
#   zelvor-check  zelvor-check and zelvor-lsp, their man pages, the Vim and
#                 Neovim files: what map authors and CI need, without Qt
#   zelvor        the window, its man page, desktop file, metainfo and icons
#                 (when it is built); it depends on zelvor-check, so that
#                 installing it gives what the single package used to hold
# Included last, after every install rule.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelvor")
set(CPACK_PACKAGE_CONTACT "${ZELVOR_PACKAGE_MAINTAINER}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL checker)
if(TARGET zelvor)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The shared libraries the programs link (the C++ runtime, and Qt for the
# window) become dependencies through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

# Below the summary, lines of at most 80 characters, as Debian's control
# files want them.
set(CPACK_DEBIAN_CHECKER_PACKAGE_NAME zelvor-check)
set(CPACK_COMPONENT_CHECKER_DISPLAY_NAME "zelvor-check")
string(JOIN "\n" CPACK_COMPONENT_CHECKER_DESCRIPTION
  "checker for the map files of the text game Kestrane"
  "zelvor-check reads the location files of a Kestrane game area and reports"
  "every error and warning with its file and line: map titles, launch and"
  "orbit locations, exits to missing locations, one-way links, misplaced"
  "elements. It writes the report, or formats for editors and CI (gcc, JSON,"
  "GitHub, GitLab, JUnit, SARIF, HTML)."
  "."
  "The package also holds zelvor-lsp, a language server that shows the"
  "findings in the editor, and the Vim and Neovim files for map files.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME zelvor)
set(CPACK_COMPONENT_WINDOW_DISPLAY_NAME "zelvor")
set(CPACK_COMPONENT_WINDOW_DEPENDS checker)
string(JOIN "\n" CPACK_COMPONENT_WINDOW_DESCRIPTION
  "desktop window of the Kestrane map checker"
  "Zelvor reads the location files of a Kestrane game area and reports every"
  "error and warning with its file and line: map titles, launch and orbit"
  "locations, exits to missing locations, one-way links, misplaced elements."
  "."
  "This package holds the desktop window, zelvor; the command-line checker"
  "is in zelvor-check.")
# Qt loads its platform plugin at run time, so no linked library names it.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
