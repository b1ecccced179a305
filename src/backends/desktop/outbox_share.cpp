#include "backends/desktop/outbox_share.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "backends/application_id.h"
#include "backends/log_text.h"
#include "backends/timestamp.h"
#include "platform/files.h"

namespace qw {

namespace fs = std::filesystem;

namespace {

bool noRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace

OutboxShareSheet::OutboxShareSheet(Log& log, std::string dataPath)
    : log_(log), outbox_(withTrailingSeparator(std::move(dataPath)) + "outbox/") {}

bool OutboxShareSheet::share(const SharePayload& payload) {
    auto fail = [&](const std::string& why, bool full = false) {
        log_.warning("share: cannot share " + (payload.file.empty() ? std::string("text") : printable(payload.file)) +
                     ": " + printable(why));
        if (onRefused) onRefused(printable(why), full);
        return false;
    };

    // Read whole before anything is made, so a folder, a FIFO or a file
    // swapped while it is copied never reaches the outbox.
    FileText picture;
    if (!payload.file.empty()) {
        picture = readFile(payload.file, FileKind::Picture);
        if (!picture) return fail(picture.reason());
    }

    std::error_code ec;
    fs::create_directories(outbox_, ec);
    if (ec) return fail("cannot make " + outbox_ + " (" + ec.message() + ")", noRoom(ec.value()));

    // One name, stamped once: a saved screenshot's name already begins with
    // its time; anything else gets the time now. A counter goes before the
    // extension, so that the extension stays last. Each file is made only
    // under a free name, whole, so two shares in the same second never
    // overwrite each other and no half copy is left.
    const std::string tail = payload.file.empty() ? "share" : fs::path(payload.file).filename().string();
    const fs::path named = beginsWithFileStamp(tail) ? tail : fileStamp(localTimeNow()) + "_" + tail;
    const std::string stem = outbox_ + named.stem().string(), extension = named.extension().string();
    const std::string note = "Subject: " + payload.subject + "\n\n" + payload.text + "\n";
    std::string copyPath, notePath;
    bool made = false;
    for (int n = 1; n < 1000 && !made; ++n) {
        const std::string name = n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension;
        copyPath = payload.file.empty() ? "" : name;
        notePath = name + ".txt";
        if (!copyPath.empty()) {
            const FileWrite w = writeNewFile(copyPath, picture.text, FileKind::Picture);
            if (w.error == FileError::Exists) continue;
            if (!w) return fail("cannot write " + copyPath + " (" + w.reason() + ")", w.error == FileError::NoRoom);
        }
        const FileWrite w = writeNewFile(notePath, note, FileKind::ShareNote);
        if (!w && !copyPath.empty()) ::unlink(copyPath.c_str());
        if (w.error == FileError::Exists) continue;
        if (!w) return fail("cannot write " + notePath + " (" + w.reason() + ")", w.error == FileError::NoRoom);
        made = true;
    }
    if (!made) return fail("no free name in " + outbox_);

    log_.info("share: " + printable(copyPath.empty() ? notePath : copyPath) + " ready in the outbox (subject \"" +
              printable(payload.subject) + "\")");
    if (onDelivered) onDelivered(copyPath.empty() ? notePath : copyPath);
    return true;
}

void OutboxShareSheet::notShared(const std::string& why, bool full) {
    if (onRefused) onRefused(printable(why), full);
}

}  // namespace qw
