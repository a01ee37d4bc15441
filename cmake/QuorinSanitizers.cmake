# QUORIN_SANITIZERS builds every target of ours with the sanitizers it lists (for example
# "address;undefined" or "thread"), and the SQLCipher amalgamation too when QUORIN_SANITIZE_SQLCIPHER
# is on; scripts/test-sanitized.sh uses it. Any report stops the program that made it. Included after
# the amalgamation's folder, so that its own flags stay as they are unless asked.
set(QUORIN_SANITIZERS "" CACHE STRING "Sanitizers to build with, for example address;undefined or thread")
option(QUORIN_SANITIZE_SQLCIPHER "Build the SQLCipher amalgamation with the sanitizers too" ON)
if(QUORIN_SANITIZERS)
  list(JOIN QUORIN_SANITIZERS "," sanitizer_list)
  # Line tables only: enough for the file:line of each report, cheaper to build than full debug info.
  set(QUORIN_SANITIZER_FLAGS -fsanitize=${sanitizer_list} -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
  add_compile_options(${QUORIN_SANITIZER_FLAGS})
  add_link_options(-fsanitize=${sanitizer_list})
  # Uninstrumented it builds several times faster, and AddressSanitizer still watches its heap:
  # malloc and free are intercepted.
  if(QUORIN_SANITIZE_SQLCIPHER AND NOT QUORIN_USE_SYSTEM_SQLCIPHER)
    target_compile_options(sqlcipher PRIVATE ${QUORIN_SANITIZER_FLAGS})
  endif()
endif()
