#include <ostream>

#include "commands.h"

namespace drovane::cli {

// Placeholder until this command lands.
int CmdDerive(const std::vector<std::string>&, Io& io) {
    io.err << "Lệnh derive chưa có\n";
    return kUsage;
}

} // namespace drovane::cli
