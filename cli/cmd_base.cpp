#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdBase(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh base chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
