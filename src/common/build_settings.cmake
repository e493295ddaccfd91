# The maker's web host. The reserved default contacts nothing real; a release
# build sets it with -DZV_WEB_HOST=<host>.
set(ZV_WEB_HOST "example.invalid" CACHE STRING "Host of the maker's web server")
target_compile_definitions(zv_common PUBLIC ZV_WEB_HOST="${ZV_WEB_HOST}")
