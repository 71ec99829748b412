# The Unicorn engine the testbed runs on, found through pkg-config. The
# testbed was written against Debian's Unicorn 2.0.1: older versions are
# refused, other ones work as far as the tests show.
set(VUZ_UNICORN_VERSION 2.0.1)
find_package(PkgConfig REQUIRED)
pkg_check_modules(UNICORN REQUIRED IMPORTED_TARGET unicorn)
if(UNICORN_VERSION VERSION_LESS VUZ_UNICORN_VERSION)
  message(FATAL_ERROR "Unicorn ${UNICORN_VERSION} found; the testbed needs Unicorn ${VUZ_UNICORN_VERSION} "
                      "or later (Debian: libunicorn-dev)")
elseif(NOT UNICORN_VERSION VERSION_EQUAL VUZ_UNICORN_VERSION)
  message(WARNING "Unicorn ${UNICORN_VERSION} found; the testbed was written against ${VUZ_UNICORN_VERSION}")
endif()
