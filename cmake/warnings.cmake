# The compiler warnings of every folder, shared by the desktop and the web
# builds. ZORB_WARNING_FLAGS holds them (with -Werror when ZORB_WERROR is on)
# for commands that run a compiler by hand.
#
# -Wshadow: a name that hides another is read as the wrong one.
# -Wconversion, -Wsign-conversion: a value that may not fit its new type;
# where the narrowing is meant the code says so with a cast.
set(ZORB_WARNING_FLAGS -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion)

# Off by default, so that a newer compiler with new warnings still builds;
# CI turns it on (the Makefile, when CI=true).
option(ZORB_WERROR "Treat compiler warnings as errors" OFF)
if(ZORB_WERROR)
  list(APPEND ZORB_WARNING_FLAGS -Werror)
endif()
add_compile_options(${ZORB_WARNING_FLAGS})
