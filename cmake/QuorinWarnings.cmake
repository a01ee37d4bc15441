# Every target of ours builds with the same warnings.
function(quorin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
