# A Windows program finds its data beside itself (or in the working folder), never in the tree it was
# built from, which a test on the build machine could otherwise reach.
set_property(TARGET game PROPERTY COMPILE_DEFINITIONS LARK_CONTENT_DIR="content")
set_property(TARGET game PROPERTY INTERFACE_COMPILE_DEFINITIONS LARK_CONTENT_DIR="content")

# The program's icon on Windows, packed from our SVG at the sizes Explorer shows, and its manifest.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(gen ${CMAKE_BINARY_DIR}/packaging)
set(pngs)
foreach(size 16 24 32 48 64 256)
  add_custom_command(OUTPUT ${gen}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${pkg}/larkmeadow.svg -o ${gen}/icon-${size}.png
    DEPENDS ${pkg}/larkmeadow.svg VERBATIM)
  list(APPEND pngs ${gen}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${gen}/larkmeadow.ico
  COMMAND ${PYTHON3} ${pkg}/ico.py ${gen}/larkmeadow.ico ${pngs}
  DEPENDS ${pkg}/ico.py ${pngs} VERBATIM)
# The manifest (resource type 24, id 1) sets the process's code page to UTF-8 (Windows 10 1903 on): the C
# runtime then opens the program's UTF-8 file names as they are, a folder named in Vietnamese included.
file(CONFIGURE OUTPUT ${gen}/larkmeadow.rc
  CONTENT "1 ICON \"${gen}/larkmeadow.ico\"\n1 24 \"${pkg}/larkmeadow.exe.manifest\"\n")
set_source_files_properties(${gen}/larkmeadow.rc PROPERTIES
  OBJECT_DEPENDS "${gen}/larkmeadow.ico;${pkg}/larkmeadow.exe.manifest")
enable_language(RC)
target_sources(larkmeadow PRIVATE ${gen}/larkmeadow.rc)
