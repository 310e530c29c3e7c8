# The keyed SQLite engine. Only this target knows which engine build we use:
# it carries the codec define and the include folder of Debian's SQLCipher.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)
add_library(qivobus_sqlcipher INTERFACE)
target_link_libraries(qivobus_sqlcipher INTERFACE PkgConfig::SQLCIPHER)
target_compile_definitions(qivobus_sqlcipher INTERFACE SQLITE_HAS_CODEC=1)
