# Writes a C++ source that hands a file's bytes to a setter of the platform
# layer before main runs: the executable carries the notice module this way
# (see platform/NoticeBox.h).
#   cmake -DINPUT=FILE -DOUTPUT=SOURCE -DHEADER=HEADER -DSETTER=FUNCTION -P EmbedBytes.cmake
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
# Lines of 32 bytes keep the source readable to the tools that open it.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT} by tools/EmbedBytes.cmake.\n#include \"${HEADER}\"\n\n"
     "namespace {\nconst unsigned char bytes[] = {\n${bytes}\n};\n"
     "[[maybe_unused]] const bool set = (${SETTER}(bytes, sizeof bytes), true);\n} // namespace\n")
