# The maker's web host. The reserved default contacts nothing real; a release
# build sets it with -DZV_WEB_HOST=<host>.
set(ZV_WEB_HOST "example.invalid" CACHE STRING "Host of the maker's web server")
target_compile_definitions(zv_common PUBLIC ZV_WEB_HOST="${ZV_WEB_HOST}")
# The addresses the information window shows and opens: the maker's web site
# and mail address, a second author's, and the development tool's site. The
# reserved defaults reach nothing real.
set(ZV_MAKER_SITE "https://example.invalid" CACHE STRING "The maker's web site (an https address)")
set(ZV_MAKER_MAIL "contact@example.invalid" CACHE STRING "The maker's mail address")
set(ZV_AUTHOR2_SITE "https://author2.example.invalid" CACHE STRING "The second author's web site (an https address)")
set(ZV_AUTHOR2_MAIL "author2@example.invalid" CACHE STRING "The second author's mail address")
set(ZV_DEV_TOOL_SITE "https://devtool.example.invalid" CACHE STRING "The development tool's web site (an https address)")
target_compile_definitions(zv_common PUBLIC
  ZV_MAKER_SITE="${ZV_MAKER_SITE}" ZV_MAKER_MAIL="${ZV_MAKER_MAIL}"
  ZV_AUTHOR2_SITE="${ZV_AUTHOR2_SITE}" ZV_AUTHOR2_MAIL="${ZV_AUTHOR2_MAIL}"
  ZV_DEV_TOOL_SITE="${ZV_DEV_TOOL_SITE}")
