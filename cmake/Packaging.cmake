# The Debian package: `cpack -G DEB` in a build folder, or scripts/package.sh.
# Its dependencies come from the libraries the programs link (dpkg-shlibdeps,
# Debian package dpkg-dev).
# The maintainer must be named for a release package:
#   cmake -DKIVO_PACKAGE_MAINTAINER="Name <address>" ...
# (scripts/package.sh passes the environment variable of the same name).
# Without one, the package names a placeholder that says so, and packing a
# Release build refuses unless told that a placeholder is meant (the tests).
set(KIVO_PACKAGE_MAINTAINER "" CACHE STRING "Maintainer named in the Debian package")
# Build folders configured before kept a made-up address as the default.
if(KIVO_PACKAGE_MAINTAINER STREQUAL "KivoEdit developers <kivoedit@localhost>")
  set_property(CACHE KIVO_PACKAGE_MAINTAINER PROPERTY VALUE "")
endif()
# The Debian revision of the package: its version is upstream-revision.
set(KIVO_DEBIAN_REVISION 1 CACHE STRING "Debian revision of the package")
set(KIVO_PLACEHOLDER_MAINTAINER
  "UNSET-MAINTAINER placeholder <set-KIVO_PACKAGE_MAINTAINER@placeholder.invalid>")
if(KIVO_PACKAGE_MAINTAINER STREQUAL "")
  set(KIVO_MAINTAINER_IN_USE "${KIVO_PLACEHOLDER_MAINTAINER}")
else()
  set(KIVO_MAINTAINER_IN_USE "${KIVO_PACKAGE_MAINTAINER}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivoedit)
set(CPACK_PACKAGE_VENDOR KivoEdit)
set(CPACK_PACKAGE_CONTACT "${KIVO_MAINTAINER_IN_USE}")
set(CPACK_KIVO_BUILD_TYPE "${CMAKE_BUILD_TYPE}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingCheck.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text editor for web pages and scripts in Japanese encodings")
# Lines as they stand in the package's control file; an empty line parts
# paragraphs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "KivoEdit edits many plain-text files at once, one per tab, and is tuned"
  "for HTML, PHP and Perl. It reads and writes Shift_JIS, EUC-JP, 7-bit JIS"
  "and UTF-8, detecting each file's encoding when it opens and keeping it"
  "when it is saved. It inserts tags and entities from the keyboard, closes"
  "the innermost open element, completes typed text from a list of entries,"
  "colours HTML, PHP, Perl and Pascal, searches and replaces with a"
  "one-character wildcard, and has a Files panel and a preview."
  ""
  "The package also holds kivoconv, which tells and converts the Japanese"
  "encoding of files from the command line the way the editor does.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KIVO_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Japanese text needs a Japanese font; the stored font names map to these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
