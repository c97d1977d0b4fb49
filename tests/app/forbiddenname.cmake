# Fails when the file PROGRAM holds the name FORBIDDEN (a class's type name, a symbol) anywhere.
file(STRINGS "${PROGRAM}" hits REGEX "${FORBIDDEN}" LIMIT_COUNT 1)
if(hits)
    message(FATAL_ERROR "${PROGRAM} contains ${FORBIDDEN}: ${hits}")
endif()
