#include "backends/web/web_store.h"

#include <emscripten.h>

namespace qw {

namespace {

// clang-format off
// 0 while the page's copies land, 1 for a full quota, 2 for no IndexedDB or a failing one.
EM_JS(int, qw_page_save_trouble, (), {
    var t = Module.qwPage ? Module.qwPage.saveTrouble() : "";
    return t === 'full' ? 1 : t ? 2 : 0;
});
// clang-format on

}  // namespace

SaveTrouble BrowserStore::saveTrouble() const {
    if (const SaveTrouble own = store_->saveTrouble(); own != SaveTrouble::None) return own;
    switch (qw_page_save_trouble()) {
        case 0: return SaveTrouble::None;
        case 1: return SaveTrouble::StorageFull;
        default: return SaveTrouble::Unavailable;
    }
}

}  // namespace qw
