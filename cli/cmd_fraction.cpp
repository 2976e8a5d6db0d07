#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdFraction(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh fraction chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
