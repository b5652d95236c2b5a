# Writes the manifest of the shipped data files as C++ (cmake -P): OUTPUT the source to
# write, FILES the data files joined by "|", LANGUAGE_FILE the language file whose bytes
# the programs keep as well.
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)
set(entries "")
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  file(SIZE ${file} size)
  file(SHA256 ${file} sum)
  string(APPEND entries "    {\"${name}\", ${size}u, \"${sum}\"},\n")
endforeach()
file(READ ${LANGUAGE_FILE} languageHex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," languageBytes "${languageHex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " languageBytes "${languageBytes}")
file(WRITE ${OUTPUT}.new
"// Made by the build from the data folder (control/datamanifest.cmake); do not edit.
#include \"control/datafiles.h\"

namespace trevalk {
namespace {
constexpr ShippedFile kShippedFiles[] = {
${entries}};
constexpr unsigned char kLanguageFile[] = {
    ${languageBytes}};
}  // namespace

std::span<const ShippedFile> ShippedDataFiles() { return kShippedFiles; }

std::string_view ShippedLanguageFile() {
    return {reinterpret_cast<const char*>(kLanguageFile), sizeof kLanguageFile};
}

}  // namespace trevalk
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
