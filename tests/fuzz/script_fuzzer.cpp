// libFuzzer harness for the playthrough script parser: any text as a script.
// Every line either reads into a command or names the first line that cannot.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qw::Script script = qw::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    // A failed read names a line and a reason; a good one has none.
    if (script.ok() != script.error.empty()) __builtin_trap();
    return 0;
}
