# `cmake --install` puts the converter, the layer's libraries and their headers in place and
# exports them as a CMake package, so that the application links the layer with
#     find_package(Quorin REQUIRED)
#     target_link_libraries(app PRIVATE Quorin::DatabaseLayer)
include(CMakePackageConfigHelpers)

set(QUORIN_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Quorin")

set_target_properties(quorin_sqlcipher_driver PROPERTIES EXPORT_NAME SqlCipherDriver)
set_target_properties(quorin_database_access PROPERTIES EXPORT_NAME DatabaseAccess)
set_target_properties(quorin_database_schema PROPERTIES EXPORT_NAME DatabaseSchema)
set_target_properties(quorin_database_repositories PROPERTIES EXPORT_NAME DatabaseRepositories)
set_target_properties(quorin_domain_types PROPERTIES EXPORT_NAME DomainTypes)
set_target_properties(quorin_database_layer PROPERTIES EXPORT_NAME DatabaseLayer)
# The static driver links SQLCipher (the pinned build or the system's), so a consumer needs it too.
set_target_properties(sqlcipher PROPERTIES EXPORT_NAME SqlCipher)
set(quorin_exported quorin_sqlcipher_driver quorin_database_access quorin_domain_types quorin_database_schema
    quorin_database_repositories quorin_database_layer sqlcipher)
if(NOT QUORIN_USE_SYSTEM_SQLCIPHER)
  install(FILES "${QUORIN_SQLCIPHER_HEADER}" DESTINATION "${QUORIN_INSTALL_INCLUDEDIR}/sqlcipher")
endif()

install(TARGETS DatabaseConverter RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS ${quorin_exported} EXPORT QuorinTargets ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/src/" DESTINATION "${QUORIN_INSTALL_INCLUDEDIR}" FILES_MATCHING PATTERN "*.h")
install(EXPORT QuorinTargets NAMESPACE Quorin:: DESTINATION "${QUORIN_CMAKE_DIR}")

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/QuorinConfig.cmake.in"
                              "${CMAKE_CURRENT_BINARY_DIR}/QuorinConfig.cmake"
                              INSTALL_DESTINATION "${QUORIN_CMAKE_DIR}")
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/QuorinConfigVersion.cmake"
                                 VERSION 1.19 COMPATIBILITY SameMinorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/QuorinConfig.cmake" "${CMAKE_CURRENT_BINARY_DIR}/QuorinConfigVersion.cmake"
        DESTINATION "${QUORIN_CMAKE_DIR}")
