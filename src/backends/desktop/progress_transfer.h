// The desktop's way to move progress without opening the window: the
// transfer code of a data folder written to a file, a code from a file taken
// in after the player types yes, and the progress from before a code
// brought back once.
#pragma once

#include <iosfwd>
#include <string>

namespace qw {

// The process exit codes: 0 done, 1 refused or failed (nothing changed), 2 bad use.
int exportProgress(const std::string& dataDir, const std::string& file, std::ostream& out, std::ostream& err);
int importProgress(const std::string& dataDir, const std::string& file, std::istream& in, std::ostream& out,
                   std::ostream& err);
int undoImport(const std::string& dataDir, std::ostream& out, std::ostream& err);

}  // namespace qw
