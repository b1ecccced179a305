# Writes DIR/sw.js from SOURCE with the build's id: a hash of the program and
# its data, so the service worker's cache changes exactly when they do.
set(ids "")
foreach(f quizzlewick.js quizzlewick.wasm quizzlewick.data)
  file(SHA256 "${DIR}/${f}" h)
  string(APPEND ids "${h}")
endforeach()
string(SHA256 id "${ids}")
string(SUBSTRING "${id}" 0 16 QW_BUILD_ID)
configure_file("${SOURCE}" "${DIR}/sw.js" @ONLY)
