// libFuzzer harness for the template loader: any text as a template, with
// every component type of the game and the real assets folder for includes,
// instantiated and destroyed again. A rejection is a fine outcome; a crash, a
// hang, a sanitizer report or a runaway allocation is not.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "backends/headless/headless_runtime.h"
#include "game/boot.h"

namespace {

qw::HeadlessRuntime& runtime() {
    static auto* rt = [] {
        auto* r = new qw::HeadlessRuntime();
        r->log().setEchoLevel(qw::LogLevel::Silent);
        qw::registerGameComponents(r->engine().types());
        return r;
    }();
    return *rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qw::HeadlessRuntime& rt = runtime();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const qw::LoadResult r = rt.engine().loader().instantiateText(rt.scene(), "fuzz.json", text);
    if (r) rt.scene().destroyImmediate(r.root);
    rt.log().clear();
    return 0;
}
