# cmake -DRSVG=rsvg-convert -DIN=folder -DOUT=folder -P RasteriseFolder.cmake
# Rasterises every SVG of IN into OUT/<stem>.png.
file(GLOB svgs ${IN}/*.svg)
file(MAKE_DIRECTORY ${OUT})
foreach(svg IN LISTS svgs)
    get_filename_component(stem ${svg} NAME_WE)
    execute_process(COMMAND ${RSVG} --format png --output ${OUT}/${stem}.png ${svg} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cannot rasterise ${svg}")
    endif()
endforeach()
