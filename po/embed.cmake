# Writes a C++ source that holds the compiled catalogues, so that the program
# speaks every language wherever it is copied:
#   cmake -DOUTPUT=FILE.cpp -DFOLDER=LOCALE_DIR -DLANGUAGES=en,zh_TW -P embed.cmake
string(REPLACE "," ";" LANGUAGES ${LANGUAGES})
set(arrays "")
set(entries "")
set(digests "")
foreach(language IN LISTS LANGUAGES)
  set(mo ${FOLDER}/${language}/LC_MESSAGES/quemira.mo)
  file(READ ${mo} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  file(SHA256 ${mo} digest)
  string(APPEND digests ${digest})
  string(MAKE_C_IDENTIFIER ${language} name)
  string(APPEND arrays "const unsigned char ${name}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${language}\", ${name}},\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
file(WRITE ${OUTPUT}.new "// Made by po/embed.cmake from the build's catalogues.
#include \"app/embedded_catalogues.h\"

namespace quemira::app {

namespace {

${arrays}
const EmbeddedCatalogue catalogues[] = {
${entries}};

}  // namespace

std::span<const EmbeddedCatalogue> embedded_catalogues() { return catalogues; }

const char* embedded_catalogues_digest() { return \"${digest}\"; }

}  // namespace quemira::app
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
