# Stops, naming them, when ASSET_DIR lacks any file listed in CATALOGUE (one relative path a line).
#   cmake -DASSET_DIR=DIR -DCATALOGUE=recordings.txt -P check-recordings.cmake
file(STRINGS "${CATALOGUE}" names)
set(missing)
foreach(name IN LISTS names)
    if(NOT EXISTS "${ASSET_DIR}/${name}")
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    list(JOIN missing ", " missing_text)
    message(FATAL_ERROR "sounds and music missing from ${ASSET_DIR}: ${missing_text}; "
                        "build the game (cmake --build) before installing it")
endif()
