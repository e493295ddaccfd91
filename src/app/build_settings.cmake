# The maker's web host and the addresses that the program shows or opens are
# build settings. The reserved defaults contact nothing real; a release build
# sets them, e.g. -DZV_WEB_HOST=<host>. They reach the code, with the version
# of the project, through app_build_settings.h.
set(ZV_WEB_HOST "example.invalid" CACHE STRING "Host of the maker's web server")
set(ZV_AUTHOR_WEB "https://example.invalid/" CACHE STRING "Web site of the author, shown in the information window")
set(ZV_AUTHOR_MAIL "author@example.invalid" CACHE STRING "Mail address of the author, shown in the information window")
set(ZV_SECOND_AUTHOR_WEB "https://example.invalid/second/" CACHE STRING "Web site of the second author")
set(ZV_SECOND_AUTHOR_MAIL "second@example.invalid" CACHE STRING "Mail address of the second author")
set(ZV_TOOL_WEB "https://example.invalid/tool/" CACHE STRING "Web site of the development tool's maker")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/app_build_settings.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/app_build_settings.h @ONLY)
target_include_directories(zv_app PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
