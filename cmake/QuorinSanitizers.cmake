# QUORIN_SANITIZERS builds every target with the sanitizers it lists (for example
# "address;undefined" or "thread"), SQLCipher too unless QUORIN_SANITIZE_SQLCIPHER is off;
# scripts/test-sanitized.sh uses it. Any report stops the program that made it.
set(QUORIN_SANITIZERS "" CACHE STRING "Sanitizers to build with, for example address;undefined or thread")
option(QUORIN_SANITIZE_SQLCIPHER "Build the SQLCipher amalgamation with the sanitizers too" ON)
if(QUORIN_SANITIZERS)
  list(JOIN QUORIN_SANITIZERS "," sanitizer_list)
  set(QUORIN_SANITIZER_FLAGS -fsanitize=${sanitizer_list} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # Line tables only: enough for the file:line of each report, cheaper to build than full debug info.
  add_compile_options(${QUORIN_SANITIZER_FLAGS} -g1)
  add_link_options(-fsanitize=${sanitizer_list})
endif()
