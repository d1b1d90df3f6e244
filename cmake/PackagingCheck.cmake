# Read by cpack before it packs: a Release package names a real maintainer.
# CPACK_KIVO_ALLOW_PLACEHOLDER (cpack -D) lets the tests pack one anyway.
if(CPACK_KIVO_BUILD_TYPE STREQUAL "Release" AND CPACK_PACKAGE_CONTACT MATCHES "^UNSET-MAINTAINER"
    AND NOT CPACK_KIVO_ALLOW_PLACEHOLDER)
  message(FATAL_ERROR "A release package needs its maintainer: configure with "
    "-DKIVO_PACKAGE_MAINTAINER=\"Name <address>\" (scripts/package.sh takes it from the "
    "environment variable KIVO_PACKAGE_MAINTAINER).")
endif()
