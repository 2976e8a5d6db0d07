#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdScript(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh script chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
