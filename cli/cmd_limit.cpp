#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdLimit(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh limit chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
