cmake_minimum_required(VERSION 3.25)
# Writes a C++ table of the fixture files in FIXTURE_DIR to OUT: one entry per
# "<FunctionName>.json" or ".txt", its text with one trailing line break dropped.
file(GLOB files "${FIXTURE_DIR}/*.json" "${FIXTURE_DIR}/*.txt")
list(SORT files)
set(delim "KDVFIXTURE")
set(body "")
set(seen "")
foreach(f ${files})
    get_filename_component(name "${f}" NAME_WE)
    if(name IN_LIST seen)
        message(FATAL_ERROR "two fixtures for ${name}")
    endif()
    list(APPEND seen "${name}")
    file(READ "${f}" text)
    string(REGEX REPLACE "\r?\n$" "" text "${text}")
    string(FIND "${text}" ")${delim}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "fixture ${f} contains the embedding delimiter")
    endif()
    string(APPEND body "        {\"${name}\", R\"${delim}(${text})${delim}\"},\n")
endforeach()
set(out_text "// Generated from sdk/localbackend/fixtures; do not edit.
#include \"sdk/localbackend/LocalBackend.h\"

namespace sdk::backend {

const std::map<std::string, std::string>& ShippedFixtures() {
    static const std::map<std::string, std::string> fixtures = {
${body}    };
    return fixtures;
}

}  // namespace sdk::backend
")
file(WRITE "${OUT}.tmp" "${out_text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
